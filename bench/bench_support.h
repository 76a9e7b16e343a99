#pragma once
// What every benchmark figure shares: a clock, paired runs and their summary as
// one table row, the files of a sample medium, and host installations in the
// prefix's registry.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Milliseconds from the performance counter.
double NowMs();

// One figure: ours and the baseline timed alternately, run after run.
struct PairedRuns {
  std::vector<double> ours;
  std::vector<double> baseline;
};

// Runs one untimed warm-up of each, then `runs` pairs, alternating which side
// goes first so that neither always finds the caches the other left. A side
// answers its time in milliseconds, or a negative value when its run went wrong
// (which ends the figure).
bool RunPairs(int runs, const std::function<double()>& ours, const std::function<double()>& baseline,
              PairedRuns* out);

double Median(std::vector<double> values);
double Smallest(const std::vector<double>& values);
double Largest(const std::vector<double>& values);

// A table row "| figure | ours | baseline | ratio | target | met |" for a figure
// whose target is a largest ratio of ours to the baseline. The ratio of each
// pair is taken, then their median, smallest and largest.
std::string RatioRow(const std::string& figure, const PairedRuns& runs, double target,
                     const char* unit = "ms");
// A row whose columns are given as they stand.
std::string PlainRow(const std::string& figure, const std::string& ours,
                     const std::string& baseline, const std::string& ratio,
                     const std::string& target, const std::string& met);
// "12.3 (11.9 - 13.0)": median with smallest and largest.
std::string Spread(const std::vector<double>& values, int decimals);

// Prints the row to stdout at once (the table is assembled from these lines).
void EmitRow(const std::string& row);
// Progress and notes, on stderr.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Files.
bool MakeFolder(const std::string& path);
// A file of exactly `bytes` bytes of a pattern that depends on seed.
bool WriteFileOfSize(const std::string& path, uint64_t bytes, unsigned seed);
bool RemoveTree(const std::string& path);
// A setup medium for a real setup.exe in folder: the executable, its setup
// description and terms.
bool LayOutMedium(const std::string& folder);
// Names in the folder, without those that begin with ".".
std::vector<std::string> ListFolder(const std::string& folder);

// Host installations of the two editions under HKEY_CLASSES_ROOT, as the
// installation scan finds them. Forgetting removes both edition keys.
bool RegisterHost(int sku, const std::string& folder, int build);
void ForgetHosts();

// Folder of this executable (the build's bin folder).
std::string ModuleFolder();
