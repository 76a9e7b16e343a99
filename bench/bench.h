#pragma once
// The benchmark suite: one table of figures, each ours against the same platform work bare.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/state.h"

// What a figure works on, made by its set-up and removed after its row.
struct Scene {
  std::string root, medium, log;
  std::vector<std::string> sources;       // the medium's source folders
  std::vector<std::string> destinations;  // where our pass writes
  std::string bareDestination;            // where the baseline writes
  std::vector<std::string> paths;         // the files a log names
  std::string logBytes;
  int size = 0;           // the figure's size, scaled to the machine where its name holds %s
  int files = 0;          // files one run handles
  int hosts = 0;          // installations registered for our side
  int half = 0;           // 1 or 2: a one-pair ratio's baseline in halves, around ours (README)
  uint64_t runBytes = 0;  // bytes one run writes: the file cache warmed before it
  std::vector<double> oursExtra, bareExtra;  // per run, for the note
};

enum class Goal {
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
  const char* key;   // the name on the command line
  const char* name;  // the row's
  Goal goal;
  double target;
  int size;  // files (or what the name counts) a run handles: the set-up's scene.size
  bool (*setUp)(Scene&);
  bool (*reset)(Scene&, bool ours);  // untimed, before every run of either side (if any)
  double (*ours)(Scene&);            // one timed run in the unit; negative when it failed
  double (*bare)(Scene&);
  std::string (*note)(Scene&, const Result&) = nullptr;  // from what was measured (may run more)
  int pairs = 2;  // when even, each side goes first as often as the other
  const char* unit = "ms";
  const char* within = nullptr;        // a figure whose ratio this one's stays within 0.10 of
  void (*diagnose)(Scene&) = nullptr;  // --diagnose: the product's steps timed one by one
};

extern const Figure kPassFigures[], kWindowFigures[];  // the table
extern const size_t kPassFigureCount, kWindowFigureCount;
extern std::string benchWork;  // the suite's scratch folder
constexpr double kTimeoutMs = 600000;

double NowMs();
bool Settle(const Scene& scene);  // before either side's clock (README)
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
double Median(std::vector<double> values);
const Result* FindResult(const char* key);
template <typename Work>  // milliseconds of work(), or -1 when it answered false
double TimeIt(Work work) {
  double start = NowMs();
  return work() ? NowMs() - start : -1;
}
// The same on a thread of its own, started and waited for on the clock, as a pass runs: under
// Wine the installer's own folder copy took 3 % longer there than on the main thread (README).
template <typename Work>
double TimeOnThread(Work work) {
  return TimeIt([&] {
    HANDLE thread = CreateThread(nullptr, 0, [](void* param) -> DWORD {
      return (*static_cast<Work*>(param))();
    }, &work, 0, nullptr);
    DWORD done = 0;
    return thread && WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0 &&
           GetExitCodeThread(thread, &done) && CloseHandle(thread) && done;
  });
}

// Ms from the start until seen(id) holds, or without seen until exit (*code); -1 if neither. Ended.
double TimeProcess(const std::string& exe, const char* arguments,
                   const std::function<bool(DWORD)>& seen, DWORD* code = nullptr);
// Files of `bytes` (plus up to 999 when vary) named prefix00000.fvh on, made the cheapest way:
// random bytes, or with text as a style file's text, which compresses as such text does.
bool LayOutFiles(const std::string& in, const char* prefix, int count, uint64_t bytes, bool vary,
                 bool text = false);
std::string HostName(const std::string& path, bool quoted = true);  // under Wine: for RunOnHost
bool RunOnHost(const std::string& command);  // a line of the host's shell: whether it answered 0
bool Discard(const std::string& path);       // out of the way, emptied; deleted after the suite

ScratchState& BenchState();  // the suite's installer record (bench/pass_figures.cpp, as below)
bool RegisterHosts(Scene& scene, int count);
double TimePass(bool counting);
bool ClearDestinations(Scene& scene, bool = false);  // a reset
bool CopyScene(Scene& scene, int folders, int perFolder, uint64_t bytes, int hosts,
               bool text = false);
double Installs(Scene& scene, const char* exe);  // exe /S from the medium, timed whole
bool CopyReset(Scene& scene, bool ours);
double CopyBare(Scene& scene);  // every source into each installation's bare folder
// The bare listing of every source (with sameBytes, summing what the counting pass did): ms or -1.
double BareCount(const Scene& scene, bool sameBytes);
