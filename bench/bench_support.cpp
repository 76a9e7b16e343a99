/*
 * Times the figures and turns their paired runs into table rows. RunPairs fills a PairedRuns by
 * timing the two sides alternately. RatioRow reduces it to one ratio per pair and summarises the
 * ours, baseline and ratio columns with Spread's median, smallest and largest. EmitRow prints the
 * row, and Say writes progress to stderr.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

double NowMs() {
  static LARGE_INTEGER frequency = {};
  // The frequency is queried once and kept in the static, so later calls only read the counter.
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool RunPairs(int runs, const std::function<double()>& ours, const std::function<double()>& baseline,
              PairedRuns* out) {
  // The warm-up times are thrown away. A negative answer from either side ends the figure before
  // any pair is recorded.
  if (ours() < 0 || baseline() < 0) return false;  // warm-up
  for (int i = 0; i < runs; ++i) {
    double a, b;
    // Even runs put ours first and odd runs the baseline first, so with 6 runs each side leads 3
    // times.
    if (i % 2 == 0) {
      a = ours();
      b = baseline();
    } else {
      b = baseline();
      a = ours();
    }
    // Pairs recorded before a failed run stay in out.
    if (a < 0 || b < 0) return false;
    Say("  run %d: ours %.1f ms, baseline %.1f ms", i + 1, a, b);
    out->ours.push_back(a);
    out->baseline.push_back(b);
  }
  return true;
}

// Sorting a copy leaves the caller's order alone. For example, {3,1,2,4} sorts to 1,2,3,4, giving
// (2+3)/2 = 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Smallest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Largest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::string Spread(const std::vector<double>& values, int decimals) {
  char text[128];
  snprintf(text, sizeof text, "%.*f (%.*f - %.*f)", decimals, Median(values), decimals,
           Smallest(values), decimals, Largest(values));
  return text;
}

static int DecimalsFor(const std::vector<double>& values) {
  double m = Median(values);
  // A median of 150 gets 0 decimals, 12.3 gets 1, and 4.56 gets 2.
  return m >= 100 ? 0 : m >= 10 ? 1 : 2;
}

std::string PlainRow(const std::string& figure, const std::string& ours,
                     const std::string& baseline, const std::string& ratio,
                     const std::string& target, const std::string& met) {
  return "| " + figure + " | " + ours + " | " + baseline + " | " + ratio + " | " + target + " | " +
         met + " |";
}

std::string RatioRow(const std::string& figure, const PairedRuns& runs, double target,
                     const char* unit) {
  std::vector<double> ratios;
  // Pairs are counted up to the shorter vector. A baseline of zero or less gives a ratio of 0,
  // which counts towards meeting the target.
  for (size_t i = 0; i < runs.ours.size() && i < runs.baseline.size(); ++i)
    ratios.push_back(runs.baseline[i] > 0 ? runs.ours[i] / runs.baseline[i] : 0);
  char targetText[32];
  snprintf(targetText, sizeof targetText, "<= %.2f", target);
  std::string ours = Spread(runs.ours, DecimalsFor(runs.ours)) + " " + unit;
  std::string baseline = Spread(runs.baseline, DecimalsFor(runs.baseline)) + " " + unit;
  // The target is judged on the median ratio: ratios 1.02, 1.08 and 1.15 have median 1.08, which
  // is at most 1.10, so the row says yes.
  return PlainRow(figure, ours, baseline, Spread(ratios, 3), targetText,
                  Median(ratios) <= target ? "yes" : "no");
}

void EmitRow(const std::string& row) {
  printf("%s\n", row.c_str());
  fflush(stdout);
}

void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
  fflush(stderr);
}
