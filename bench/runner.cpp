// bench_suite <work folder> [--diagnose] [figure...]: rows and notes on stdout, progress on stderr.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bench/baselines/bare_passes.h"
#include "bench/bench.h"
#include "kit/files.h"
#include "kit/hosts.h"
#include "kit/processes.h"

std::string benchWork;
static std::vector<Result> results;
static void Emit(const std::string& line) { printf("%s\n", line.c_str()), fflush(stdout); }

double NowMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency), QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void Say(const char* format, ...) {
  va_list args;
  va_start(args, format), vfprintf(stderr, format, args), va_end(args);
  fputc('\n', stderr), fflush(stderr);
}

std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format), vsnprintf(text, sizeof text, format, args), va_end(args);
  return text;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const Result* FindResult(const char* key) {
  for (const Result& result : results)
    if (strcmp(result.figure->key, key) == 0) return &result;
  return nullptr;
}

// A path's name on the host (the suite runs under Wine), quoted for the host's shell if quoted.
std::string HostName(const std::string& path, bool quoted) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  static auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  wchar_t wide[MAX_PATH];
  char* name = unixName && MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)
                   ? unixName(wide)
                   : nullptr;
  std::string text = name ? Format(quoted ? "'%s'" : "%s", name) : "";
  if (name) HeapFree(GetProcessHeap(), 0, name);
  return text;
}

// A line of the host's shell run to its end (Wine gives no handle to wait on): whether it said 0.
bool RunOnHost(const std::string& command) {
  std::string done = benchWork + ".done", name = HostName(done), code;
  std::string line = Format("/bin/sh -c \"%s >&2; echo $? >%s.tmp; mv %s.tmp %s\"", command.c_str(),
                            name.c_str(), name.c_str(), name.c_str());
  STARTUPINFOA startup = {sizeof startup};
  PROCESS_INFORMATION process = {};
  DeleteFileA(done.c_str());
  bool started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &process);
  for (int ms = 0; started && ms < 120000 && !ReadBytes(done, &code); ms += 10) Sleep(10);
  return DeleteFileA(done.c_str()), code == "0\n";
}

// Emptied (but for files also linked elsewhere), put aside and deleted after the suite (README).
bool Discard(const std::string& path) {
  static int discarded = 0;
  std::string n = HostName(path),
              aside = HostName(Format("%s\\~%d", benchWork.c_str(), ++discarded));
  if (n.empty()) return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
  return RunOnHost("[ ! -e " + n + " ] || { find " + n +
                   " -type f -links 1 -exec truncate -s 0 {} + && mv " + n + " " + aside + "; }");
}

// A style's settings, numbers drawn from seed: deflate packs it about 3:1, as it does real text.
static std::string StyleText(uint64_t bytes, unsigned seed) {
  static const char* kKeys[] = {"fade", "pan", "zoom", "caption", "frame", "shadow", "tint"};
  std::string text = Format("FVH1 style %u\r\n", seed);
  for (unsigned n = seed * 7919 + 1; text.size() < bytes; n = n * 1664525u + 1013904223u)
    text += Format("slide.%s = %u, %u ms, #%04x\r\n", kKeys[(n >> 8) % 7], n >> 22, n >> 13 & 2047,
                   n & 0xffff);
  return text.substr(0, bytes);
}

// Through the \\?\unix\ form of the folder, where Wine takes a new name as it stands (README).
bool LayOutFiles(const std::string& folder, const char* prefix, int count, uint64_t bytes,
                 bool vary, bool text) {
  std::string fast = "\\\\?\\unix" + HostName(folder, false);
  std::replace(fast.begin(), fast.end(), '/', '\\');
  bool ok = MakeFolder(folder);
  for (int i = 0; ok && i < count; ++i) {
    std::string path = Format("%s\\%s%05d.fvh", fast.c_str(), prefix, i);
    uint64_t size = vary ? bytes + (i * 37) % 1000 : bytes;
    ok = text ? WriteBytes(path, StyleText(size, i)) : WriteFileOfSize(path, size, i);
  }
  return ok;
}

// Under Wine a start within 50 ms of the previous process's end took about 40 ms longer.
double TimeProcess(const std::string& exe, const char* arguments,
                   const std::function<bool(DWORD)>& seen, DWORD* code) {
  PROCESS_INFORMATION process;
  double start = NowMs(), elapsed = -1;
  if (!StartProcess(exe, arguments, "", &process)) return -1;
  while (seen && elapsed < 0 && NowMs() - start < kTimeoutMs &&
         WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
    seen(process.dwProcessId) ? void(elapsed = NowMs() - start) : Sleep(1);
  if (!seen && WaitForSingleObject(process.hProcess, kTimeoutMs) == WAIT_OBJECT_0)
    elapsed = NowMs() - start;
  DWORD exitCode = 1;
  if (!EndProcess(&process, 0, &exitCode)) exitCode = 1;  // ended by force
  if (code) *code = exitCode;
  Sleep(250);
  return elapsed;
}

// The scale rows' sizes in whole percents: the best of three copies of 500 files of 64 KiB,
// against kCalibrationMs on the machine the suite was sized on, slower machines run smaller.
static constexpr double kCalibrationMs = 250;
static int scalePercent = 100;
static void Calibrate() {
  std::string from = benchWork + "\\calibrate";
  double best = 1e9;
  for (int i = 0; i < 3 && (i || LayOutFiles(from, "c", 500, 64 << 10, false)); ++i) {
    std::string to = Format("%s%d", from.c_str(), i);
    best = std::min(best, TimeOnThread([&] {
                      return BareCopyLoop(from.c_str(), to.c_str(), BareCopy::kNew) == 500;
                    }));
  }
  double slower = best > 0 && best < 1e9 ? best / kCalibrationMs : 1;
  scalePercent = slower < 1.25 ? 100 : std::max(25, int(100 / slower));
  Emit(Format("note: the calibration copy took %.0f ms (%.0f here): the scale rows ran at %d %%.",
              best, kCalibrationMs, scalePercent));
}

// 100,000 as the rows write it.
static std::string Counted(int n) {
  return n < 1000 ? Format("%d", n) : Format("%d,%03d", n / 1000, n % 1000);
}

// Before either side's clock: file cache as large as the run's writes, used a moment before.
bool Settle(const Scene& scene) {
  std::string path = scene.root + "\\~settle.tmp";
  return WriteFileOfSize(path, scene.runBytes + (64 << 20), 0) && DeleteFileA(path.c_str());
}

static double RunSide(const Figure& figure, Scene& scene, bool ours, int half = 0) {
  scene.half = half;
  if ((!figure.reset || figure.reset(scene, ours)) && Settle(scene))
    return (ours ? figure.ours : figure.bare)(scene);
  return Say("  could not prepare the run"), -1;
}

static std::string Spread(const std::vector<double>& values, int decimals) {
  double median = Median(values);
  if (decimals < 0) decimals = median >= 100 ? 0 : median >= 10 ? 1 : 2;
  return Format("%.*f (%.*f - %.*f)", decimals, median, decimals,
                *std::min_element(values.begin(), values.end()), decimals,
                *std::max_element(values.begin(), values.end()));
}

static std::string TargetText(const Figure& figure) {
  if (figure.goal == Goal::kOurs) return Format("<= %g %s", figure.target, figure.unit);
  if (figure.goal == Goal::kNoGrowth)
    return figure.target ? Format("no growth (to %g %s)", figure.target, figure.unit) : "no growth";
  return Format("<= %.2f%s%s", figure.target, figure.within ? ", within 0.10 of " : "",
                figure.within ? figure.within : "");
}

static bool Met(const Figure& figure, const Result& result, const Scene& scene) {
  if (figure.goal == Goal::kOurs) return Median(result.ours) <= figure.target;
  if (figure.goal == Goal::kRatio) {
    const Result* other = figure.within ? FindResult(figure.within) : nullptr;
    return Median(result.ratios) <= figure.target &&
           (!figure.within ||
            (other && fabs(Median(result.ratios) - Median(other->ratios)) <= 0.10));
  }
  // No growth beyond the target in any pair, nor in what the sides counted besides.
  for (size_t i = 0; i < scene.oursExtra.size() && i < scene.bareExtra.size(); ++i)
    if (scene.oursExtra[i] > scene.bareExtra[i]) return false;
  return std::equal(result.ours.begin(), result.ours.end(), result.bare.begin(),
                    [&](double ours, double bare) { return ours <= bare + figure.target; });
}

static void RunFigure(const Figure& figure, bool diagnose) {
  Say("%s: setting up, pairs: %d", figure.key, figure.pairs);
  double began = NowMs();
  Scene scene;
  scene.root = benchWork + "\\" + figure.key, scene.medium = scene.root + "\\medium";
  scene.log = scene.medium + "\\install.log";
  // A name with %s is a scale row's: its size in whole percents of the table's, as it ran.
  bool scaled = strstr(figure.name, "%s");
  scene.size = scaled ? figure.size / 100 * scalePercent : figure.size;
  std::string name = scaled ? Format(figure.name, Counted(scene.size).c_str()) : figure.name;
  Result result = {&figure};
  bool ok = MakeFolder(scene.root) && MakeFolder(scene.medium) && figure.setUp(scene);
  // With halves an untimed half first, then pairs alternating who goes first (README).
  bool halves = figure.pairs == 1 && figure.goal == Goal::kRatio;
  if (ok && halves) ok = RunSide(figure, scene, false, 1) >= 0;
  for (int i = 0; ok && i < figure.pairs; ++i) {
    bool oursFirst = i % 2 == 0 && !halves;  // halves: the baseline's before and after ours
    double first = RunSide(figure, scene, oursFirst, halves);
    double second = first >= 0 ? RunSide(figure, scene, !oursFirst) : -1;
    double rest = halves && second >= 0 ? RunSide(figure, scene, false, 2) : 0;
    double ours = oursFirst ? first : second, bare = oursFirst ? second : first + rest;
    ok = ours >= 0 && bare >= 0 && rest >= 0;
    Say("  pair %d: ours %.2f, baseline %.2f %s%s", i + 1, ours, bare, figure.unit,
        halves ? Format(" (%.2f of it before ours)", first).c_str() : "");
    result.ours.push_back(ours), result.bare.push_back(bare);
    double ratio = bare > 0 ? ours / bare : 0;
    if (i % 2) ratio = sqrt(ratio * result.ratios.back()), result.ratios.pop_back();
    result.ratios.push_back(ratio);
  }
  std::string target = TargetText(figure);
  if (!ok) Emit(Format("| %s | failed (see the log) | | | %s | no |", name.c_str(), target.c_str()));
  if (ok) {
    result.met = Met(figure, result, scene);
    results.push_back(result);
    Emit(Format("| %s | %s %s | %s %s | %s | %s | %s |", name.c_str(),
                Spread(result.ours, -1).c_str(), figure.unit, Spread(result.bare, -1).c_str(),
                figure.unit, Spread(result.ratios, 3).c_str(), target.c_str(),
                result.met ? "yes" : "no"));
    std::string note = figure.note ? figure.note(scene, result) : "";
    if (!note.empty()) Emit("note: " + std::string(figure.key) + ": " + note);
    if (diagnose && figure.diagnose) figure.diagnose(scene);
  }
  ForgetHosts(), ResetWorkerGlobals(), Discard(scene.root);
  Say("%s: %.0f s", figure.key, (NowMs() - began) / 1000);
}

int main(int argc, char** argv) {
  if (argc < 2) return Say("usage: bench_suite <work folder> [--diagnose] [figure...]"), 2;
  benchWork = argv[1];
  bool diagnose = false;
  std::vector<const char*> wanted;
  for (int i = 2; i < argc; ++i)
    strcmp(argv[i], "--diagnose") == 0 ? void(diagnose = true) : wanted.push_back(argv[i]);
  if (!MakeFolder(benchWork) || HostName(benchWork).empty()) return Say("needs Wine"), 2;
  // Keeps Wine's desktop process alive: no start pays for starting it again.
  HWND keeper = CreateWindowExA(0, "STATIC", "bench", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  double start = NowMs();
  bool allMet = true;
  Calibrate();
  // The window figures first and the replays last: each replay run deletes its files (Discard).
  for (size_t i = 0; i < kWindowFigureCount + kPassFigureCount; ++i) {
    const Figure& figure =
        i < kWindowFigureCount ? kWindowFigures[i] : kPassFigures[i - kWindowFigureCount];
    bool run = wanted.empty();
    for (const char* key : wanted) run = run || strcmp(key, figure.key) == 0;
    if (run) RunFigure(figure, diagnose);
    allMet = allMet && (!run || (FindResult(figure.key) && FindResult(figure.key)->met));
  }
  CloseInstallerWindow(), DestroyWindow(keeper), RunOnHost("rm -rf " + HostName(benchWork));
  Emit(Format("note: the suite: %.1f minutes.", (NowMs() - start) / 60000));
  return allMet ? 0 : 1;
}
