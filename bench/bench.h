#pragma once
// The benchmark suite: one table of figures, each run by the same runner
// (bench/runner.cpp). A figure times our side and a baseline that does the same
// platform work bare, alternately, and its row says whether the target is met.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// What a figure works on: its folders and files, made by its set-up and removed
// after its row. Sides may leave figures for the note in `ours`/`bare` extras.
struct Scene {
  std::string root, medium, log;
  std::vector<std::string> sources;       // the medium's source folders
  std::vector<std::string> destinations;  // where our pass writes
  std::string bareDestination;            // where the baseline writes
  std::vector<std::string> paths;         // the files a log names
  std::string logBytes;
  int files = 0;          // files one run handles
  int hosts = 0;          // installations registered for our side
  uint64_t runBytes = 0;  // bytes one run writes: the file cache warmed before it
  bool replace = false;   // destinations filled before each run (copying onto existing files)
  std::vector<double> oursExtra, bareExtra;  // per run, for the note
};

enum class Goal {
  kRatio,     // median of ours / baseline per pair at most the target
  kOurs,      // median of ours at most the target (the baseline is for information)
  kNoGrowth,  // ours (at scale) no more than the baseline (small), in every pair
};

struct Figure;
struct Result {
  const Figure* figure = nullptr;
  std::vector<double> ours, bare, ratios;
  bool measured = false, met = false;
};

struct Figure {
  const char* key;   // the name on the command line
  const char* name;  // the row's
  Goal goal;
  double target;
  const char* unit;
  bool (*setUp)(Scene&);
  // Untimed, before every run of a side (ours or not): the state that run starts from.
  bool (*reset)(Scene&, bool ours);
  double (*ours)(Scene&);  // one timed run: milliseconds (or the unit), negative when it failed
  double (*bare)(Scene&);
  // A sentence from what was measured, or empty.
  std::string (*note)(const Scene&, const Result&);
  int pairs;            // 0: the suite's; otherwise this many, without a warm-up pair
  const char* within;   // key of a figure whose ratio this one's stays within 0.10 of
  void (*diagnose)(Scene&);  // with --diagnose: the product's steps timed one by one
};

// The table, in the order the figures run: the passes (bench/pass_figures.cpp),
// then the programs and the wizard (bench/window_figures.cpp).
extern const Figure kPassFigures[], kWindowFigures[];
extern const size_t kPassFigureCount, kWindowFigureCount;
extern std::string benchWork;  // the suite's scratch folder

double NowMs();
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
double Median(std::vector<double> values);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
const Result* FindResult(const char* key);

// Files of `bytes` (plus up to 999 when vary) named prefix00000.fvh and on, written
// the cheapest way the platform allows; with flush, written to the disk.
bool LayOutFiles(const std::string& folder, const char* prefix, int count, uint64_t bytes,
                 bool vary, bool flush = true);
// FlushFileBuffers on every file of the folder: no write-back of them is left
// to fall into a later run.
bool FlushFiles(const std::string& folder);
// Milliseconds of the callable, or -1 when it answered false.
template <typename Work>
double TimeIt(Work work) {
  double start = NowMs();
  return work() ? NowMs() - start : -1;
}
