// Start-up: from CreateProcess until the first page's window is visible and has
// been painted, for setup.exe and for the minimal window program. "Painted" is
// read from outside, the same way for both: the window is visible and its update
// region is empty, which only a finished WM_PAINT (BeginPaint/EndPaint) makes so.
#include <windows.h>

#include <cstring>

#include "bench/bench_support.h"
#include "bench/figures.h"
#include "bench/start_support.h"
#include "kit/files.h"
#include "kit/medium.h"
#include "kit/processes.h"

namespace {

constexpr double kTimeoutMs = 20000;
// A start takes a tenth of a second and one slowed by the rest of the machine
// counts as much as any other: five times the suite's pairs (30 by default)
// keep the median from moving with a few of them.
constexpr int kStartPairsPerRun = 5;
// Under Wine a process ended a moment ago is still being taken down: a start
// within 50 ms of the previous end took about 40 ms longer (a third of the
// minimal window's start), by an amount that changed with the machine's load;
// after 100 ms or more the starts were as fast as after 800 ms. Every start
// waits this long after the previous end, ours and the baseline's alike.
constexpr DWORD kSettleAfterEndMs = 250;

HWND FindPainted(const StartTarget& target, DWORD processId) {
  HWND top = FindWindowA(target.topClass, nullptr);
  if (!top) return nullptr;
  DWORD owner = 0;
  GetWindowThreadProcessId(top, &owner);
  if (owner != processId) return nullptr;
  HWND window = target.pageClass ? FindWindowExA(top, nullptr, target.pageClass, nullptr) : top;
  if (!window || !IsWindowVisible(window)) return nullptr;
  return GetUpdateRect(window, nullptr, FALSE) ? nullptr : window;
}

}  // namespace

double TimeStart(const std::string& exe, const std::string& folder, const StartTarget& target) {
  PROCESS_INFORMATION process;
  double start = NowMs();
  if (!StartProcess(exe, "", folder, &process)) {
    Say("  could not start %s (error %lu)", exe.c_str(), GetLastError());
    return -1;
  }
  double elapsed = -1;
  while (NowMs() - start < kTimeoutMs) {
    if (FindPainted(target, process.dwProcessId)) {
      elapsed = NowMs() - start;
      break;
    }
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;  // ended early
    Sleep(1);
  }
  DWORD code;
  EndProcess(&process, 0, &code);
  Sleep(kSettleAfterEndMs);
  if (elapsed < 0) Say("  %s showed no painted window", exe.c_str());
  return elapsed;
}

void FigureStartUp(const BenchSettings& settings) {
  const char* figure = "start-up: process start to the welcome page painted";
  Say("%s: preparing", figure);
  std::string folder = settings.work + "\\startup";
  RemoveTree(folder);
  std::string setup = folder + "\\setup.exe";
  std::string minimal = folder + "\\minimal_window.exe";
  bool ready = MakeFolder(folder) && LayOutMedium(folder) &&
               CopyTo(ModuleFolder() + "\\minimal_window.exe", minimal);
  if (!ready) {
    EmitRow(PlainRow(figure, "could not prepare the medium", "", "", "<= 1.30", "n/a"));
    RemoveTree(folder);
    return;
  }
  const StartTarget wizard = {"installWindowClass", "step1WindowClass"};
  const StartTarget bare = {"minimalBaselineWindow", nullptr};
  Say("%s: running", figure);
  PairedRuns runs;
  if (!RunPairs(
          settings.runs * kStartPairsPerRun, [&] { return TimeStart(setup, folder, wizard); },
          [&] { return TimeStart(minimal, folder, bare); }, &runs))
    EmitRow(PlainRow(figure, "a run failed", "", "", "<= 1.30", "n/a"));
  else
    EmitRow(RatioRow(figure, runs, 1.30));
  RemoveTree(folder);
}
