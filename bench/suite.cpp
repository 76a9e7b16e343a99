// bench_suite <work folder> [--diagnose] [figure...]: rows and notes on stdout, progress on stderr.
// One table of figures, each ours against the same platform work bare or against a peer (README).
#include <windows.h>

#include <psapi.h>  // after windows.h, which it needs

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "app/start_up.h"
#include "base/text.h"
#include "base/texts.h"
#include "discovery/installations.h"
#include "engine/file_copy.h"
#include "engine/folder_copy.h"
#include "engine/install_log.h"
#include "engine/package_home.h"
#include "engine/pass_state.h"
#include "engine/rollback.h"
#include "engine/worker.h"
#include "kit/canvas.h"
#include "kit/medium.h"
#include "kit/processes.h"
#include "kit/state.h"
#include "kit/wizard_run.h"
#include "pages/page_table.h"
#include "shell/installer_window.h"
#include "uninstall/uninstall_run.h"

// What a figure works on, made by its set-up and removed after its row.
struct Scene {
  std::string root, medium, log, logBytes, bareDestination;  // the last: where the baseline writes
  std::vector<std::string> sources;       // the medium's source folders
  std::vector<std::string> destinations;  // where our pass writes
  std::vector<std::string> paths;         // the files a log names
  int size = 0;           // the figure's size, scaled to the machine where its name holds %s
  int files = 0;          // files one run handles
  int hosts = 0;          // installations registered for our side
  int half = 0;           // 1 or 2: a one-pair ratio's baseline in halves, around ours (README)
  uint64_t runBytes = 0;  // bytes one run writes: the file cache warmed before it
  std::vector<double> oursExtra, bareExtra;  // per run, for the note
};

enum Goal {
  kRatio,     // the median of ours / baseline (one per two pairs) at most the target
  kOurs,      // the median of ours at most the target (the baseline for information)
  kNoGrowth,  // ours (at scale) no more than the baseline (small) plus the target in every pair
};

struct Result {  // of a figure measured
  const struct Figure* figure;
  std::vector<double> ours, bare, ratios;
  bool met = false;
};

struct Figure {
  const char *key, *name;  // on the command line, and the row's
  double target;
  int size;  // files (or what the name counts) a run handles: the set-up's scene.size
  bool (*setUp)(Scene&);
  bool (*reset)(Scene&, bool ours);  // untimed, before every run of either side (if any)
  double (*ours)(Scene&);            // one timed run in the unit; negative when it failed
  double (*bare)(Scene&);
  std::string (*note)(Scene&, const Result&) = nullptr;  // from what was measured (may run more)
  int pairs = 2;  // when even, each side goes first as often as the other
  Goal goal = kRatio;
  const char* unit = "ms";
  const char* within = nullptr;        // a figure whose ratio this one's stays within 0.10 of
};

static std::string benchWork;  // the suite's scratch folder
static std::vector<Result> results;
static void Emit(const std::string& line) { printf("%s\n", line.c_str()), fflush(stdout); }

static double NowMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency), QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

__attribute__((format(printf, 1, 2))) static std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format), vsnprintf(text, sizeof text, format, args), va_end(args);
  return text;
}
__attribute__((format(printf, 1, 2))) static void Say(const char* format, ...) {
  va_list args;
  va_start(args, format), vfprintf(stderr, format, args), va_end(args);
  fputc('\n', stderr), fflush(stderr);
}

static double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

static const Result* FindResult(const char* key) {
  for (const Result& result : results)
    if (strcmp(result.figure->key, key) == 0) return &result;
  return nullptr;
}

// A path's name on the host (the suite runs under Wine), quoted for the host's shell if quoted.
static std::string HostName(const std::string& path, bool quoted = true) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  static auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  wchar_t wide[MAX_PATH];
  char* name = unixName && MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)
                   ? unixName(wide) : nullptr;
  std::string text = name ? Format(quoted ? "'%s'" : "%s", name) : "";
  return name && HeapFree(GetProcessHeap(), 0, name), text;
}

// A line of the host's shell run to its end (Wine gives no handle to wait on): whether it said 0.
static bool RunOnHost(const std::string& command) {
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
static bool Discard(const std::string& path) {
  static int discarded = 0;
  std::string n = HostName(path),
              aside = HostName(Format("%s\\~%d", benchWork.c_str(), ++discarded));
  if (n.empty()) return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
  return RunOnHost("[ ! -e " + n + " ] || { find " + n +
                   " -type f -links 1 -exec truncate -s 0 {} + && mv " + n + " " + aside + "; }");
}

// A style's settings, numbers drawn from seed: deflate packs it about 3.5:1, as it does real text.
static std::string StyleText(uint64_t bytes, unsigned n) {
  std::string text;
  for (; text.size() < bytes; n = n * 1664525u + 1013904223u)
    text += Format("fade%u = %u, %u ms, %u\r\n", n >> 29, n >> 18 & 2047, n >> 8 & 1023, n & 255);
  return text.substr(0, bytes);
}

// Through the \\?\unix\ form of the folder, where Wine takes a new name as it stands (README).
static bool LayOutFiles(const std::string& folder, const char* prefix, int count, uint64_t bytes,
                        bool vary, bool text = false) {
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

template <typename Work>  // milliseconds of work(), or -1 when it answered false
double TimeIt(Work work) { double start = NowMs(); return work() ? NowMs() - start : -1; }
// The same on a thread of its own, started and waited for on the clock, as a pass runs: under
// Wine the installer's own folder copy took 3 % longer there than on the main thread (README).
template <typename Work>
double TimeOnThread(Work work) {
  bool done = false;
  return TimeIt([&] { return std::thread([&] { done = work(); }).join(), done; });
}

// Before either side's clock: file cache as large as the run's writes, used a moment before.
static bool Settle(const Scene& scene) {
  std::string path = scene.root + "\\~settle.tmp";
  return WriteFileOfSize(path, scene.runBytes + (64 << 20), 0) && DeleteFileA(path.c_str());
}

static constexpr double kTimeoutMs = 600000;

// The bare platform work of the passes, and nothing else: what they are measured against.
// visit(name) for each entry of folder\*.* not beginning with ".": how many, or -1 once one fails.
template <typename Visit>
static int ForEachListed(const std::string& folder, Visit visit) {
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do count = entry.cFileName[0] == '.' ? count : visit(entry.cFileName) ? count + 1 : -1;
  while (count >= 0 && FindNextFileA(listing, &entry));
  FindClose(listing);
  return count;
}

// Sizes each entry by name: how many, their sizes added to *bytes.
static int BareSizedListing(const std::string& folder, uint64_t* bytes) {
  char path[1024];
  return ForEachListed(folder, [&](const char* name) {
    snprintf(path, sizeof path, "%s\\%s", folder.c_str(), name);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data))
      *bytes += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
  });
}

static bool CopyBytes(const char* from, const char* to, DWORD disposition) {
  static char buffer[1 << 20];
  HANDLE source = CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (source == INVALID_HANDLE_VALUE) return false;
  HANDLE file = CreateFileA(to, GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr);
  bool ok = file != INVALID_HANDLE_VALUE;
  for (DWORD got = 1; ok && got;) {
    DWORD put = 0;
    ok = ReadFile(source, buffer, sizeof buffer, &got, nullptr) &&
         (!got || (WriteFile(file, buffer, got, &put, nullptr) && put == got));
  }
  FILETIME written;
  ok = ok && GetFileTime(source, nullptr, nullptr, &written) &&
       SetFileTime(file, nullptr, nullptr, &written);
  CloseHandle(file), CloseHandle(source);
  return ok && SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL);
}

enum class BareCopy {
  kNew,        // CREATE_NEW, the bytes, the write time, then a plain file by name
  kReplace,    // unless read-only or hidden (as ours), the same into a part file moved over it
  kOverwrite,  // the plain way: CopyFileA over the file, then a plain file by name
};
// Each entry into destination (made) under its installed name ("fvh" as "zts"): how many, or -1.
static int BareCopyLoop(const std::string& sourceFolder, const std::string& destinationFolder,
                 BareCopy how) {
  const char *source = sourceFolder.c_str(), *destination = destinationFolder.c_str();
  CreateDirectoryA(destination, nullptr);
  char part[1024], temporary[1024];
  // The installer's own names: under Wine a name with "~" may be a short one, looked up as such.
  snprintf(part, sizeof part, "%s\\.vtcopy$", destination);
  snprintf(temporary, sizeof temporary, "%s\\~vtcopy$.tmp", part);
  if (how == BareCopy::kReplace) CreateDirectoryA(part, nullptr);
  int count = ForEachListed(sourceFolder, [&](const char* name) {
    char from[1024], to[1024];
    snprintf(from, sizeof from, "%s\\%s", source, name);
    int length = snprintf(to, sizeof to, "%s\\%s", destination, name);
    if (length >= 3 && length < static_cast<int>(sizeof to) &&
        _stricmp(to + length - 3, "fvh") == 0)
      memcpy(to + length - 3, "zts", 3);
    return how == BareCopy::kNew ? CopyBytes(from, to, CREATE_NEW)
           : how == BareCopy::kReplace
               ? !(GetFileAttributesA(to) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)) &&
                     CopyBytes(from, temporary, CREATE_ALWAYS) &&
                     MoveFileExA(temporary, to, MOVEFILE_REPLACE_EXISTING)
               : CopyFileA(from, to, FALSE) && SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL);
  });
  if (how == BareCopy::kReplace) RemoveDirectoryA(part);
  return count;
}

// Scale rows' size in whole percents: the best of 3 copies of 500 files against 130 ms (README).
static constexpr double kCalibrationMs = 130;
static int scalePercent = 100;
static void Calibrate() {
  std::string from = benchWork + "\\calibrate";
  double best = 1e9;
  for (int i = 0; i < 3 && (i || LayOutFiles(from, "c", 500, 64 << 10, false)); ++i)
    best = std::min(best, TimeOnThread([&] {
      return BareCopyLoop(from, Format("%s%d", from.c_str(), i), BareCopy::kNew) == 500;
    }));
  double slower = best > 0 && best < 1e9 ? best / kCalibrationMs : 1;
  scalePercent = slower < 1.25 ? 100 : std::max(25, int(100 / slower));
  Emit(Format("note: the calibration copy took %.0f ms (%.0f where the suite was sized): the scale "
              "rows ran at %d %%.", best, kCalibrationMs, scalePercent));
}

static ScratchState& BenchState() {
  static ScratchState state(ProgramResources());
  return state;
}

static bool RegisterHosts(Scene& scene, int count) {
  ForgetHosts(), scene.destinations.clear(), BenchState().UseMedium(scene.medium);
  bool ok = MakeFolder(scene.root + "\\hosts");
  for (int i = 0; ok && i < count; ++i) {
    std::string host = Format("%s\\hosts\\Studio%03d", scene.root.c_str(), i);
    ok = !AddHost(host, kSkuStudio, 2500).empty(), scene.destinations.push_back(host + "\\styles");
  }
  return ok && ScanInstallations() == 1 && installerState->eligibleCount == count;
}

static double TimePass(bool counting) {
  double ms = TimeIt([&] {
    if (!(counting ? StartCountingPass() : StartCopyingPass())) return false;
    WaitForInstallerWorker();  // no polling beside the pass
    return workerDone.load(std::memory_order_acquire) && !installFailed.load();
  });
  return ms >= 0 ? ms : (Say("  the pass failed: %s", failureMessage), -1);
}

static bool ClearDestinations(Scene& scene, bool = false) {
  for (const std::string& folder : scene.destinations) Discard(folder);
  Discard(scene.bareDestination), DeleteFileA(scene.log.c_str());
  return scene.bareDestination.empty() || MakeFolder(scene.bareDestination);
}

// Sources of perFolder files each, and hosts Studio installations (build 2500) taking them all.
static bool CopyScene(Scene& scene, int folders, int perFolder, uint64_t bytes, int hosts,
                      bool text = false) {
  bool ok = true;
  for (int i = 0; ok && i < folders; ++i) {
    scene.sources.push_back(scene.medium + (i ? "\\styles_home" : "\\styles_studio"));
    ok = LayOutFiles(scene.sources.back(), i ? "home" : "studio", perFolder, bytes, bytes < 1024,
                     text);
  }
  scene.files = folders * perFolder * hosts, scene.hosts = hosts;
  scene.runBytes = static_cast<uint64_t>(scene.files) * ((bytes + 4095) & ~4095ull);  // whole pages
  scene.bareDestination = scene.root + "\\hosts\\bare";
  return ok && RegisterHosts(scene, hosts) && RunOnHost("sync");  // the sources on the disk
}

// The bare listing of every source (with sameBytes, summing what the counting pass did).
template <bool sameBytes>
static double BareCount(Scene& scene) {
  int seen = 0;
  uint64_t bytes = 0;
  double ms = TimeOnThread([&] {
    for (const std::string& source : scene.sources) seen += BareSizedListing(source, &bytes);
    return true;
  });
  bool same = !sameBytes || int64_t(bytes) == installerState->requiredBytes;
  return seen == scene.files && same ? ms : -1;
}
static bool CountSetUp(Scene& scene) { return CopyScene(scene, 2, scene.size / 2, 200, 1); }
// The pass headless, having counted, or copied, every file.
template <bool counting>
static double PassOurs(Scene& scene) {
  double ms = TimePass(counting);
  return (counting ? installerState->fileCount : itemCount.load()) == scene.files ? ms : -1;
}

// Every source into each installation's bare folder (with halves, every other one).
static double CopyAll(Scene& s, BareCopy how) {
  return TimeOnThread([&] {
    int copied = 0;
    for (int host = s.half == 2; host < s.hosts; host += s.half ? 2 : 1)
      for (const std::string& source : s.sources)
        copied += BareCopyLoop(source, Format("%s\\%03d", s.bareDestination.c_str(), host), how);
    return copied == s.files / (s.half ? 2 : 1);
  });
}
static double CopyBare(Scene& scene) { return CopyAll(scene, BareCopy::kNew); }
static double ReplaceBare(Scene& scene) { return CopyAll(scene, BareCopy::kReplace); }
static double OverwriteBare(Scene& scene) { return CopyAll(scene, BareCopy::kOverwrite); }

// Ours copies with the counting pass's figures in place, as after the space check.
static bool CopyReset(Scene& scene, bool ours) {
  return ClearDestinations(scene) && (!ours || TimePass(true) >= 0);
}
static bool CopySmallSetUp(Scene& scene) { return CopyScene(scene, 1, scene.size, 64 << 10, 1); }
static bool CopyLargeSetUp(Scene& scene) { return CopyScene(scene, 1, 4, 256ull << 20, 1); }
static bool ToManySetUp(Scene& s) { return CopyScene(s, 1, s.size, 200, kInstallationTableSize); }

// The old files from the set-up's, not flushed; linked where both sides replace ("Settling").
static bool ExistingSetUp(Scene& s) {
  return CopySmallSetUp(s) && BareCopyLoop(s.sources[0], s.root + "\\old", BareCopy::kNew) ==
                                  s.files && RunOnHost("sync");
}
static bool OldFiles(Scene& s, bool ours, const std::string& copy) {
  std::string to = ours ? s.destinations[0] : s.bareDestination + "\\000";
  return CopyReset(s, ours) && RunOnHost(copy + HostName(s.root + "\\old") + " " + HostName(to));
}
static bool LinkReset(Scene& scene, bool ours) { return OldFiles(scene, ours, "cp -al -T "); }
static bool ReplaceReset(Scene& scene, bool ours) { return OldFiles(scene, ours, "cp -a -T "); }

static std::string PerFile(Scene& scene, const Result& result) {
  return Format("ours %.3f ms per file, the baseline %.3f", Median(result.ours) / scene.files,
                Median(result.bare) / scene.files);
}

// Where ours is held to the overwrite, the same replacement bare in turn with the overwrite on
// the same old files (copied, so each replacement frees its old file): the platform's price.
static std::string ReplaceNote(Scene& scene, const Result& result) {
  std::vector<double> runs[2];  // the replacement's and the overwrite's, in the order ABBA ABBA
  for (int i = 0; result.figure->target > 1.05 && i < 8; ++i) {
    int side = (i + 1) / 2 % 2;
    double ms = ReplaceReset(scene, false) && Settle(scene)
                    ? (side ? OverwriteBare(scene) : ReplaceBare(scene)) : -1;
    if (ms > 0) runs[side].push_back(ms);
  }
  double ratio = runs[0].empty() || runs[1].empty() ? 0 : Median(runs[0]) / Median(runs[1]);
  return PerFile(scene, result) + (ratio ? Format("; in turn with the overwrite, the same "
                                                  "replacement bare took %.2fx", ratio) : "");
}

static std::string AtScaleNote(Scene& scene, const Result& result) {
  const Result* small = FindResult("copy-small");
  return PerFile(scene, result) + (small ? Format("; the ratio moved by %+.3f from 2,000 files",
                                                  Median(result.ratios) - Median(small->ratios))
                                         : "");
}

// --diagnose: the copying pass's steps over the first source (README): per file, then its home
// made and settled once, a home of its own (the reset removed the files a pass's home log names).
static void Diagnose(Scene& scene) {
  std::string from = scene.sources[0] + "\\", to = scene.destinations[0] + "\\";
  std::string bare = scene.bareDestination + "\\";
  std::vector<std::string> names = ListNames(scene.sources[0]);  // once, outside the clock
  auto each = [&](const std::string& step, const std::function<void(const std::string&)>& work) {
    double ms = TimeIt([&] { return std::for_each(names.begin(), names.end(), work), true; });
    Say("  %s: %.1f us per file", step.c_str(), 1000 * ms / names.size());
  };
  ClearDestinations(scene), MakeFolder(scene.destinations[0]), Settle(scene);
  each("the bare loop's copy",
       [&](auto& n) { CopyBytes((from + n).c_str(), (bare + n).c_str(), CREATE_NEW); });
  for (const char* onto : {"new", "existing"})
    each(Format("CopyFileWhole onto %s names", onto),
         [&](auto& n) { CopyFileWhole((from + n).c_str(), (to + n).c_str(), false); });
  FILE* log = OpenInstallLog(scene.log.c_str());
  each("WriteLogRecord", [&](auto& n) { WriteLogRecord(log, (to + n).c_str()); });
  fclose(log), Discard(VantrelFolder()), CreateFolderPath(installerState->destinationFolder);
  Say("  OpenPackageHome: %.1f ms", TimeIt([] { return !OpenPackageHome(); }));
  for (const std::string& name : names) WriteLogRecord(homeLogFile, (to + name).c_str());
  Say("  SettlePackageHome: %.1f ms", TimeIt([] { return SettlePackageHome(), true; }));
  Discard(VantrelFolder()), ForgetPackages();
}

// Files of 512 bytes in folders of 1,000, all named by the log, laid out once in the suite for
// every figure whose log names as many, and on the disk before the first run.
static std::string Kept(const Scene& s) { return Format("%s\\log%d", benchWork.c_str(), s.files); }
static bool LogSetUp(Scene& scene) {
  BenchState().UseMedium(scene.medium);
  std::string installed = scene.root + "\\installed";
  TextCopy(installerState->destinationFolder, installed.c_str());
  for (int i = 0; i < scene.size; ++i) {
    if (i % 1000 == 0) scene.destinations.push_back(installed + Format("\\set%03d", i / 1000));
    scene.paths.push_back(scene.destinations.back() + Format("\\style%05d.fvh", i % 1000));
    scene.logBytes += "*" + scene.paths.back() + "\r\n";
  }
  scene.files = scene.size, scene.runBytes = static_cast<uint64_t>(scene.size) * 512;
  if (GetFileAttributesA(Kept(scene).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  bool ok = MakeFolder(installed);
  for (const std::string& folder : scene.destinations)
    ok = ok && LayOutFiles(folder, "style", 1000, 512, false);
  return ok && RunOnHost("mv " + HostName(installed) + " " + HostName(Kept(scene)) + " && sync");
}

// The set-up's files linked back under their names before every run (bench/README.md, "Settling").
static bool LogReset(Scene& scene, bool) {
  return RunOnHost("cp -al -T " + HostName(Kept(scene)) + " " +
                   HostName(installerState->destinationFolder)) &&
         WriteBytes(scene.log, scene.logBytes);
}

static bool AllGone(const Scene& scene) {
  auto empty = [](const std::string& folder) { return ListNames(folder).empty(); };
  return std::all_of(scene.destinations.begin(), scene.destinations.end(), empty);
}

// With the log open as the worker leaves it when a copy fails.
static double RollbackOurs(Scene& scene) {
  ResetWorkerGlobals(), installLogFile = OpenInstallLog(scene.log.c_str());
  double ms = TimeIt([] { return installLogFile && UnwindInstaller("%s", "benchmark") == 1; });
  bool ended = installFailed.load() && workerDone.load(std::memory_order_acquire);
  ResetWorkerGlobals();
  return ended && AllGone(scene) ? ms : -1;
}

static double UninstallOurs(Scene& scene) {
  double ms = TimeIt(
      [&] { return ReplayLogFile(scene.log.c_str(), installerState->destinationFolder) == 1; });
  return AllGone(scene) ? ms : -1;
}

// Each record as the replays take it: (with askFirst, asked what it is, then) DeleteFileA.
template <bool askFirst>
static double DeleteBare(Scene& s) {
  return TimeIt([&] {
    for (size_t i = s.half == 2; i < s.paths.size(); i += s.half ? 2 : 1)
      if ((askFirst && (GetFileAttributesA(s.paths[i].c_str()) & FILE_ATTRIBUTE_DIRECTORY)) ||
          !DeleteFileA(s.paths[i].c_str()))
        return false;
    return true;
  });
}

// Ms from the start until seen(id) holds, or without seen until exit (*code); -1 if neither.
// Ended, then 250 ms: under Wine a start within 50 ms of the previous end took 40 ms longer.
static double TimeProcess(const std::string& exe, const char* arguments,
                          const std::function<bool(DWORD)>& seen, DWORD* code = nullptr) {
  PROCESS_INFORMATION process;
  double start = NowMs(), elapsed = -1;
  if (!StartProcess(exe, arguments, "", &process)) return -1;
  while (seen && elapsed < 0 && NowMs() - start < kTimeoutMs &&
         WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
    seen(process.dwProcessId) ? void(elapsed = NowMs() - start) : Sleep(1);
  if (!seen && WaitForSingleObject(process.hProcess, kTimeoutMs) == WAIT_OBJECT_0)
    elapsed = NowMs() - start;
  DWORD exitCode = 1;  // *code stays as the caller set it when the process is ended by force
  EndProcess(&process, 0, code ? code : &exitCode), Sleep(250);
  return elapsed;
}

static bool ProgramSetUp(Scene& scene) {
  return LayOutMedium(scene.medium) &&
         CopyTo(ModuleFolder() + "\\minimal_window.exe", scene.medium + "\\minimal_window.exe");
}

// Whether the process's window of that class (or its pageClass child) is visible and painted.
static bool Painted(DWORD processId, const char* topClass, const char* pageClass) {
  HWND top = FindWindowA(topClass, nullptr), window = nullptr;
  DWORD owner = 0;
  if (top && GetWindowThreadProcessId(top, &owner) && owner == processId)
    window = pageClass ? FindWindowExA(top, nullptr, pageClass, nullptr) : top;
  return window && IsWindowVisible(window) && !GetUpdateRect(window, nullptr, FALSE);
}

template <bool ours>  // setup.exe's welcome page, or the minimal window
static double Starts(Scene& s) {
  return TimeProcess(s.medium + (ours ? "\\setup.exe" : "\\minimal_window.exe"), "", [](DWORD id) {
    return ours ? Painted(id, "installWindowClass", "step1WindowClass")
                : Painted(id, "minimalBaselineWindow", nullptr);
  });
}

// Into one folder, where under Wine every new name costs a search of it: 5,000 files, seconds.
static bool SilentSetUp(Scene& s) { return CopyScene(s, 2, s.size / 2, 200, 1) && ProgramSetUp(s); }
// exe /S from the medium, whole, into the first installation.
template <bool ours>  // setup.exe, or the NSIS installer
static double Installs(Scene& s) {
  DWORD code = 1;
  double ms = TimeProcess(s.medium + (ours ? "\\setup.exe" : "\\nsis.exe"), "/S", nullptr, &code);
  return code == 0 && ListNames(s.destinations[0]).size() == size_t(s.files) ? ms : -1;
}
// To the first file in the destination.
static double SilentStartOurs(Scene& scene) {
  return TimeProcess(scene.medium + "\\setup.exe", "/S",
                     [&](DWORD) { return !ListNames(scene.destinations[0]).empty(); });
}
// A bare window's start, then a bare counting loop (nothing is copied before the space check).
static double SilentStartBare(Scene& scene) {
  double window = Starts<false>(scene), listing = BareCount<false>(scene);
  return window < 0 || listing < 0 ? -1 : window + listing;
}
// The same, then every file copied under its installed name.
static double SilentBare(Scene& scene) {
  double start = SilentStartBare(scene), copy = CopyBare(scene);
  return start < 0 || copy < 0 ? -1 : start + copy;
}

// Start-up as setup.exe does it; the welcome page is shown.
static bool StartWizard() {
  if (installerWindow) return true;
  TextCopy(installerState->volumeName, "Disc 2");  // as the medium's setup.vsf names it
  InitControlLibraries(), BenchState().StartUi();
  return CreateInstallerWindow(&wizardPages) == 1;
}

static double ThreadCpuMs() {  // kernel and user time
  FILETIME t[4];
  GetThreadTimes(GetCurrentThread(), &t[0], &t[1], &t[2], &t[3]);
  return (double(t[2].dwHighDateTime + t[3].dwHighDateTime) * 4294967296.0 + t[2].dwLowDateTime +
          t[3].dwLowDateTime) / 10000.0;
}

// The program's own loop until done() holds; each() after every message.
static bool RunLoopUntil(const std::function<bool()>& done, const std::function<void()>& each) {
  double start = NowMs();
  MSG msg;
  while (!done()) {
    if (NowMs() - start > kTimeoutMs || GetMessageA(&msg, nullptr, 0, 0) <= 0) return false;
    if (msg.hwnd == installerWindow) TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (each) each();
  }
  return true;
}

// The copying pass through the installing page; the UI thread's share of a core in *cpuShare.
static double TimeWizardPass(const std::function<void()>& each, double* cpuShare) {
  double cpu = ThreadCpuMs(), start = NowMs();
  ShowPage(kPageInstalling);
  bool ended = RunLoopUntil([] { return CurrentPageNumber() != kPageInstalling; }, each);
  double elapsed = NowMs() - start;
  if (cpuShare) *cpuShare = 100 * (ThreadCpuMs() - cpu) / elapsed;
  return ended && CurrentPageNumber() == kPageComplete && !installFailed.load() ? elapsed : -1;
}

static bool WizardSetUp(Scene& s) { return CopyScene(s, 1, s.size, 64 << 10, 1) && StartWizard(); }
static bool WizardReset(Scene& scene, bool) { return CopyReset(scene, true); }
static double WizardOurs(Scene&) { return TimeWizardPass(nullptr, nullptr); }
static double WizardBare(Scene&) { return TimePass(false); }

static double UiShareOurs(Scene&) {
  double share = 0;
  return TimeWizardPass(nullptr, &share) < 0 ? -1 : share;
}

// The page's two lines drawn bare through the window's DC at a 10 ms timer, each over its fill.
static LRESULT CALLBACK BareTickProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER) return DefWindowProcA(window, message, wParam, lParam);
  const int item = itemCount.load(), count = std::max(installerState->fileCount, 1);
  char text[2][kStatusTextSize];
  CopyStatusText(text[0], sizeof text[0]);
  snprintf(text[1], sizeof text[1], kTextCounterLine, item, count, 100 * item / count);
  RECT lines[] = {{80, 100, 500, 130}, {80, 160, 500, 180}};
  HDC dc = GetDC(window);
  HGDIOBJ font = SelectObject(dc, installerState->textFont);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  for (int k = 0; k < 2; ++k)
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &lines[k], "", 0, nullptr),
        DrawTextA(dc, text[k], -1, &lines[k], DT_NOPREFIX);
  SelectObject(dc, font);
  return ReleaseDC(window, dc), 0;
}

// The UI thread's share while those lines are drawn beside the pass headless.
static double UiShareBare(Scene&) {
  RegisterTestClass("benchBareTick", BareTickProc);
  HWND window = CreateWindowExA(0, "benchBareTick", "", WS_CHILD | WS_VISIBLE, 0, 0, 500, 300,
                                installerWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window || !SetTimer(window, 1, 10, nullptr) || !StartCopyingPass()) return -1;
  double cpu = ThreadCpuMs(), start = NowMs();
  bool done = RunLoopUntil([] { return workerDone.load() == 1; }, nullptr);
  double share = 100 * (ThreadCpuMs() - cpu) / (NowMs() - start);
  DestroyWindow(window);
  return done && !installFailed.load() ? share : -1;
}

// A 1,000-file medium: ours into size / 1,000 installations, the baseline into one.
static bool ScaleSetUp(Scene& scene) { return CopyScene(scene, 1, 1000, 200, 1); }
static bool ScaleHosts(Scene& scene, bool ours) {
  ClearDestinations(scene);
  scene.files = ours ? scene.size : 1000;
  return RegisterHosts(scene, scene.files / 1000);
}
static bool ObjectsReset(Scene& s, bool ours) {
  return ScaleHosts(s, ours) && TimePass(true) >= 0 && installerState->fileCount == s.files;
}

// USER objects; where GetGuiResources answers 0 (Wine), the wizard's windows.
static DWORD UserObjects() {
  DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  WNDENUMPROC countOne = [](HWND, LPARAM n) { return ++*reinterpret_cast<DWORD*>(n), TRUE; };
  if (!count) EnumChildWindows(installerWindow, countOne, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The most GDI objects seen at a tenth, half and nine tenths of a pass; the USER objects to users.
static double ObjectsPass(Scene& scene, std::vector<double>& users) {
  DWORD gdi = 0, user = 0;
  int next = 1;
  auto sample = [&] {
    if (next > 9 || itemCount.load() < scene.files * next / 10) return;
    gdi = std::max(gdi, GdiObjectMeasure()), user = std::max(user, UserObjects()), next += 4;
  };
  bool ok = StartWizard() && TimeWizardPass(sample, nullptr) >= 0 && next > 9;
  return ok ? (users.push_back(user), double(gdi)) : -1;
}
static double ObjectsOurs(Scene& scene) { return ObjectsPass(scene, scene.oursExtra); }
// Wine's caches leave the same 1,000-file pass at 152 to 157 objects: the most of five spans that.
static std::vector<double> smallPeaks;
static double ObjectsBare(Scene& scene) {
  for (int pass = 0; pass < 5; ++pass) {
    smallPeaks.push_back(ObjectsPass(scene, scene.bareExtra));
    if (smallPeaks.back() < 0 || (pass < 4 && !ObjectsReset(scene, false))) return -1;
  }
  return *std::max_element(smallPeaks.end() - 5, smallPeaks.end());
}
static std::string ObjectsNote(Scene& scene, const Result&) {
  auto range = std::minmax_element(smallPeaks.begin(), smallPeaks.end());
  return Format("the 1,000-file passes' GDI %.0f to %.0f; USER objects %.0f against %.0f (under "
                "Wine GDI is the handle table's high-water mark less fresh brushes, USER the "
                "wizard's windows)", *range.first, *range.second, Median(scene.oursExtra),
                Median(scene.bareExtra));
}

static bool MemoryReset(Scene& s, bool o) { return ScaleHosts(s, o) && LayOutMedium(s.medium); }
// The peak private memory (KiB) of a setup.exe driven through a pass (64 allowed: bench/README.md).
static double MemorySide(Scene& scene) {
  WizardRun run(scene.medium + "\\setup.exe");
  HWND page = run.WaitPage("step1WindowClass", 20000);
  bool ok = page && run.Click(page, "Next") && (page = run.WaitPage("step2WindowClass", 20000)) &&
            run.Click(page, "I Agree") && (page = run.WaitPage("step6WindowClass", kTimeoutMs)) &&
            run.Click(page, "Install Now") && run.WaitPage("step8WindowClass", kTimeoutMs);
  PROCESS_MEMORY_COUNTERS counters = {sizeof counters};  // the peak private commit
  ok = ok && GetProcessMemoryInfo(run.process(), &counters, sizeof counters) &&
       ListNames(scene.destinations.back()).size() == 1000;
  return ok ? counters.PeakPagefileUsage / 1024.0 : -1;
}

// setup.exe /S and uninstall.exe /S against NSIS installers of the same files (peers/peer.nsi).
template <char how, uint64_t bytes>  // s(tored), z(lib) or c(opy)
static bool PeerSetUp(Scene& s) {
  if (!CopyScene(s, 1, s.size, bytes, 1, how == 'z') || !LayOutMedium(s.medium)) return false;
  return RunOnHost(Format("makensis -V1 -DHOW=%c -DSRC=%s -DOUT=%s -DDEST='%s' -DHOME='%s' %s "
                          ">/dev/null && sync", how, HostName(s.sources[0]).c_str(),
                          HostName(s.medium + "\\nsis.exe").c_str(), s.destinations[0].c_str(),
                          (s.root + "\\nsis").c_str(), BENCH_SOURCE "/peers/peer.nsi"));
}

// Ours as a first install: without the package folder and entry a run before left.
static bool PeerReset(Scene& s, bool) {
  Discard(VantrelFolder()), ForgetPackages();
  return Discard(s.root + "\\nsis") && ClearDestinations(s);
}
// What the platform alone takes, the least any installer pays: the bare copy loop of the files.
static std::string PeerNote(Scene& s, const Result& result) {
  double floor = PeerReset(s, false) && Settle(s) ? CopyBare(s) : -1;
  return PerFile(s, result) + Format("; the bare copy loop %.3f (%.2f of NSIS's time)",
                                     floor / s.files, floor / Median(result.bare));
}

// Each side's installer installs untimed; its uninstaller is timed to its exit. NSIS's runs in
// place with _?=; ours' script, which deletes the uninstaller and its folder after, is waited for.
static bool InstalledReset(Scene& s, bool ours) {
  return PeerReset(s, ours) && (ours ? Installs<true>(s) : Installs<false>(s)) >= 0;
}
template <bool ours>
static double Removes(Scene& s) {
  std::string nsis = s.root + "\\nsis", home = VantrelFolder() + "\\Zentaro DuvuvUred - Disc 2";
  DWORD code = 1;
  double ms = TimeProcess((ours ? home : nsis) + "\\uninstall.exe",
                          ours ? "/S" : ("/S _?=" + nsis).c_str(), nullptr, &code);
  for (int i = 0; i < 3000 && FolderExists(VantrelFolder()); ++i) Sleep(10);
  return code == 0 && ListNames(s.destinations[0]).empty() ? ms : -1;
}

// A name with %s is a scale row's, sized to the machine: the runner puts in the size it ran at.
static const Figure kFigures[] = {
    {"startup", "start-up: process start to the welcome page painted", 1.30, 0, ProgramSetUp,
     nullptr, Starts<true>, Starts<false>, nullptr, 30},
    {"silent", "setup.exe /S, 5,000 files: start to exit, against a bare start, count and copy",
     1.05, 5000, SilentSetUp, ClearDestinations, Installs<true>, SilentBare, nullptr, 8},
    {"silent-start",
     "setup.exe /S, 10,000 files: start to the first copy, against a bare start and count", 1.30,
     10000, SilentSetUp, ClearDestinations, SilentStartOurs, SilentStartBare, nullptr, 4},
    {"wizard", "wizard's copying pass, 2,000 files of 64 KiB, against the same pass headless", 1.05,
     2000, WizardSetUp, WizardReset, WizardOurs, WizardBare, nullptr, 24},
    {"ui-cpu", "UI thread's share of a core in the wizard's pass (baseline: its lines drawn bare)",
     5, 2000, WizardSetUp, WizardReset, UiShareOurs, UiShareBare, nullptr, 2, kOurs, "%"},
    {"objects", "GDI objects in the wizard's pass: %s files against five of 1,000", 0, 100000,
     ScaleSetUp, ObjectsReset, ObjectsOurs, ObjectsBare, ObjectsNote, 1, kNoGrowth, ""},
    {"memory", "peak private memory of setup.exe: a pass of %s files against 1,000", 64, 100000,
     ScaleSetUp, MemoryReset, MemorySide, MemorySide, nullptr, 1, kNoGrowth, "KiB"},
    {"count", "counting pass, 10,000 files", 1.10, 10000, CountSetUp, ClearDestinations,
     PassOurs<true>, BareCount<true>, nullptr, 12},
    {"count-100k", "counting pass, %s files", 1.10, 100000, CountSetUp, ClearDestinations,
     PassOurs<true>, BareCount<true>, nullptr, 2},
    {"copy-small", "copying pass, 2,000 files of 64 KiB", 1.05, 2000, CopySmallSetUp, CopyReset,
     PassOurs<false>, CopyBare, PerFile, 24},
    {"copy-large", "copying pass, 4 files of 256 MiB", 1.05, 4, CopyLargeSetUp, CopyReset,
     PassOurs<false>, CopyBare, nullptr, 24},
    {"copy-20k", "copying pass, %s files of 64 KiB into one folder", 1.05, 20000, CopySmallSetUp,
     CopyReset, PassOurs<false>, CopyBare, AtScaleNote, 2, kRatio, "ms", "copy-small"},
    {"copy-128", "copying pass, %s files into each of 128 installations", 1.10, 1000, ToManySetUp,
     CopyReset, PassOurs<false>, CopyBare, PerFile, 1},
    {"peer-stored", "setup.exe /S, 2,000 files of 64 KiB, against NSIS's File, stored", 0.70, 2000,
     PeerSetUp<'s', 64 << 10>, PeerReset, Installs<true>, Installs<false>, PeerNote, 4},
    {"peer-zlib", "setup.exe /S, 2,000 text files of 64 KiB, against NSIS's File, zlib", 0.50, 2000,
     PeerSetUp<'z', 64 << 10>, PeerReset, Installs<true>, Installs<false>, PeerNote, 2},
    {"peer-copy", "setup.exe /S, 2,000 files of 64 KiB, against NSIS's CopyFiles", 0.50, 2000,
     PeerSetUp<'c', 64 << 10>, PeerReset, Installs<true>, Installs<false>, PeerNote, 2},
    {"peer-large", "setup.exe /S, 4 files of 256 MiB, against NSIS's File, stored", 0.70, 4,
     PeerSetUp<'s', 256ull << 20>, PeerReset, Installs<true>, Installs<false>, PeerNote, 2},
    {"peer-20k", "setup.exe /S, %s small files into one folder, against NSIS's File, stored", 0.70,
     20000, PeerSetUp<'s', 200>, PeerReset, Installs<true>, Installs<false>, PeerNote, 2},
    {"copy-existing", "copying onto 2,000 existing files, against the same replacement bare", 1.05,
     2000, ExistingSetUp, LinkReset, PassOurs<false>, ReplaceBare, ReplaceNote, 48},
    {"copy-overwrite", "copying onto 2,000 existing files, against a bare CopyFileA overwrite",
     1.25, 2000, ExistingSetUp, ReplaceReset, PassOurs<false>, OverwriteBare, ReplaceNote, 2},
    {"rollback", "rollback, log of 10,000 files", 1.10, 10000, LogSetUp, LogReset, RollbackOurs,
     DeleteBare<true>, PerFile, 12},
    {"rollback-plain", "rollback, log of 10,000 files, against DeleteFileA alone", 1.40, 10000,
     LogSetUp, LogReset, RollbackOurs, DeleteBare<false>, PerFile, 4},
    {"rollback-100k", "rollback, log of %s files", 1.10, 100000, LogSetUp, LogReset, RollbackOurs,
     DeleteBare<true>, PerFile, 1},
    {"uninstall", "uninstall run, log of 10,000 files", 1.10, 10000, LogSetUp, LogReset,
     UninstallOurs, DeleteBare<true>, PerFile, 12},
    {"uninstall-100k", "uninstall run, log of %s files", 1.10, 100000, LogSetUp, LogReset,
     UninstallOurs, DeleteBare<true>, PerFile, 1},
    {"peer-uninstall", "uninstall.exe /S, 2,000 files of 64 KiB, against NSIS's uninstaller", 0.90,
     2000, PeerSetUp<'s', 64 << 10>, InstalledReset, Removes<true>, Removes<false>, nullptr, 2},
};

static double RunSide(const Figure& figure, Scene& scene, bool ours, int half = 0) {
  scene.half = half;
  if ((!figure.reset || figure.reset(scene, ours)) && Settle(scene))
    return (ours ? figure.ours : figure.bare)(scene);
  return Say("  could not prepare the run"), -1;
}

static std::string Spread(const std::vector<double>& values, int decimals) {
  double median = Median(values);
  auto [low, high] = std::minmax_element(values.begin(), values.end());
  if (decimals < 0) decimals = median >= 100 ? 0 : median >= 10 ? 1 : 2;
  return Format("%.*f (%.*f - %.*f)", decimals, median, decimals, *low, decimals, *high);
}

static std::string TargetText(const Figure& figure) {
  if (figure.goal == kOurs) return Format("<= %g %s", figure.target, figure.unit);
  if (figure.goal == kNoGrowth)
    return figure.target ? Format("no growth (to %g %s)", figure.target, figure.unit) : "no growth";
  return Format("<= %.2f%s%s", figure.target, figure.within ? ", within 0.10 of " : "",
                figure.within ? figure.within : "");
}

static bool Met(const Figure& figure, const Result& result, const Scene& scene) {
  const Result* other = figure.within ? FindResult(figure.within) : nullptr;
  double ratio = Median(result.ratios);
  if (figure.goal == kOurs) return Median(result.ours) <= figure.target;
  if (figure.goal == kRatio)
    return ratio <= figure.target &&
           (!figure.within || (other && fabs(ratio - Median(other->ratios)) <= 0.10));
  // No growth beyond the target in any pair, nor in what the sides counted besides.
  for (size_t i = 0; i < scene.oursExtra.size() && i < scene.bareExtra.size(); ++i)
    if (scene.oursExtra[i] > scene.bareExtra[i]) return false;
  return std::equal(result.ours.begin(), result.ours.end(), result.bare.begin(),
                    [&](double ours, double bare) { return ours <= bare + figure.target; });
}

static void RunFigure(const Figure& figure, bool diagnose) {
  Say("%s: setting up, pairs: %d", figure.key, figure.pairs);
  double began = NowMs();
  std::string root = benchWork + "\\" + figure.key;
  Scene scene = {root, root + "\\medium", root + "\\medium\\install.log"};
  // A name with %s is a scale row's: its size in whole percents of the table's, as it ran.
  bool scaled = strstr(figure.name, "%s");
  scene.size = scaled ? figure.size / 100 * scalePercent : figure.size;
  std::string size = std::to_string(scene.size);
  if (size.size() > 3) size.insert(size.size() - 3, ",");  // 100,000 as the rows write it
  std::string name = scaled ? Format(figure.name, size.c_str()) : figure.name;
  Result result = {&figure};
  bool ok = MakeFolder(scene.root) && MakeFolder(scene.medium) && figure.setUp(scene);
  // With halves an untimed half first, then pairs alternating who goes first (bench/README.md).
  bool halves = figure.pairs == 1 && figure.goal == kRatio;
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
  if (!ok) {
    Emit(Format("| %s | failed (see the log) | | | %s | no |", name.c_str(), target.c_str()));
  } else {
    result.met = Met(figure, result, scene), results.push_back(result);
    Emit(Format("| %s | %s %s | %s %s | %s | %s | %s |", name.c_str(),
                Spread(result.ours, -1).c_str(), figure.unit, Spread(result.bare, -1).c_str(),
                figure.unit, Spread(result.ratios, 3).c_str(), target.c_str(),
                result.met ? "yes" : "no"));
    std::string note = figure.note ? figure.note(scene, result) : "";
    if (!note.empty()) Emit("note: " + std::string(figure.key) + ": " + note);
    if (diagnose && !scene.sources.empty() && !scene.destinations.empty()) Diagnose(scene);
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
  for (const Figure& figure : kFigures) {
    bool run = wanted.empty();
    for (const char* key : wanted) run = run || strcmp(key, figure.key) == 0;
    if (run) RunFigure(figure, diagnose);
    allMet = allMet && (!run || (FindResult(figure.key) && FindResult(figure.key)->met));
  }
  CloseInstallerWindow(), DestroyWindow(keeper), RunOnHost("rm -rf " + HostName(benchWork));
  Emit(Format("note: the suite: %.1f minutes.", (NowMs() - start) / 60000));
  return allMet ? 0 : 1;
}
