#pragma once
// What every benchmark figure shares: a clock, paired runs and their summary as
// one table row. Files, media and host installations come from the test kit
// (tests/kit).
#include <windows.h>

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
