// Unattended runs: the real `setup.exe /S` as a process over a 10,000-file
// medium. Whole, from process start to exit, against the bare install loop over
// the same files; and from process start to its first copy against the minimal
// window program's start, timed as the start-up figure times it.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "bench/baselines/bare_passes.h"
#include "bench/bench_support.h"
#include "bench/figures.h"
#include "bench/pass_support.h"
#include "bench/start_support.h"
#include "discovery/installations.h"
#include "kit/files.h"
#include "kit/hosts.h"
#include "kit/medium.h"
#include "kit/processes.h"

namespace {

// The 10,000-file medium of the copy figures: two source folders of 5,000 files
// of 200 bytes (plus up to 999), one Studio host of build 2500 that takes both
// into its own styles folder.
constexpr int kFilesPerFolder = 5000;
constexpr int kFiles = 2 * kFilesPerFolder;
constexpr uint64_t kFileBytes = 200;
constexpr DWORD kRunTimeoutMs = 300000;
constexpr double kWholeTarget = 1.05;
// As the wizard's start-up figure: the silent run has no window to make, but has
// the counting pass before its first copy.
constexpr double kStartTarget = 1.30;
// Extra polled runs of the whole figure that split its time at the first copy.
constexpr int kSplitRuns = 3;

struct SilentMedium {
  std::string root, medium, setup, log, studio, home, destination, bareDestination;
};

bool PrepareSilentMedium(const std::string& work, SilentMedium* m) {
  m->root = work + "\\silent";
  m->medium = m->root + "\\medium";
  m->setup = m->medium + "\\setup.exe";
  m->log = m->medium + "\\install.log";
  m->studio = m->medium + "\\styles_studio";
  m->home = m->medium + "\\styles_home";
  std::string host = m->root + "\\Studio";
  m->destination = host + "\\styles";
  m->bareDestination = m->root + "\\bare\\styles";
  return BeginFigure(m->root) && LayOutMedium(m->medium) &&
         MakeSampleSource(m->studio, "studio", kFilesPerFolder, kFileBytes, true) &&
         MakeSampleSource(m->home, "home", kFilesPerFolder, kFileBytes, true) &&
         !AddHost(host, kSkuStudio, 2500).empty() && MakeFolder(m->root + "\\bare");
}

// Untimed: what a run installed, and its log.
void RemoveInstalled(const SilentMedium& m) {
  RemoveTree(m.destination);
  DeleteFileA(m.log.c_str());
}

// Whether the folder holds an entry whose name does not begin with ".". Until the
// folder exists a poll costs one attribute query only.
bool HoldsAFile(const std::string& folder) {
  if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do found = entry.cFileName[0] != '.';
  while (!found && FindNextFileA(listing, &entry));
  FindClose(listing);
  return found;
}

// The gaps between two polls of the destination, over a figure.
struct PollGaps {
  std::vector<double> gaps;
};

struct SilentTimes {
  double firstCopy = -1;  // process start to the first file in the destination
  double exit = -1;       // process start to exit
};

// Runs `setup.exe /S` from an empty destination. With poll, watches the
// destination (Sleep(1) between polls) for its first file; with toExit, waits
// for the exit (then checks the exit code and the installed files), else ends
// the process once the first file is seen. False when the run went wrong.
bool RunSilent(const SilentMedium& m, bool poll, bool toExit, SilentTimes* times,
               PollGaps* gaps) {
  RemoveInstalled(m);
  PROCESS_INFORMATION process;
  double start = NowMs();
  if (!StartProcess(m.setup, "/S", m.medium, &process)) {
    Say("  could not start %s (error %lu)", m.setup.c_str(), GetLastError());
    return false;
  }
  bool exited = false;
  if (poll) {
    double last = start;
    while (NowMs() - start < kRunTimeoutMs) {
      bool seen = HoldsAFile(m.destination);
      double now = NowMs();
      if (gaps) gaps->gaps.push_back(now - last);
      last = now;
      if (seen) {
        times->firstCopy = now - start;
        break;
      }
      if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
        exited = true;  // ended before any copy
        break;
      }
      Sleep(1);
    }
  }
  if (toExit && !exited)
    exited = WaitForSingleObject(process.hProcess, kRunTimeoutMs) == WAIT_OBJECT_0;
  if (toExit && exited) times->exit = NowMs() - start;
  DWORD code = 0xFFFFFFFF;
  bool byItself = EndProcess(&process, 0, &code);
  bool ok = (!poll || times->firstCopy >= 0) && (!toExit || times->exit >= 0);
  if (toExit && ok) {
    size_t installed = ListNames(m.destination).size();
    if (!byItself || code != 0 || installed != static_cast<size_t>(kFiles)) {
      Say("  setup.exe /S exited with %lu and installed %d files, expected 0 and %d", code,
          static_cast<int>(installed), kFiles);
      ok = false;
    }
  } else if (!ok) {
    Say("  setup.exe /S %s", exited ? "exited before its first copy" : "did not finish in time");
  }
  RemoveInstalled(m);
  return ok;
}

std::string Ms(double ms) {
  char text[32];
  snprintf(text, sizeof text, "%.0f ms", ms);
  return text;
}

}  // namespace

void FigureSilentRun(const BenchSettings& settings) {
  const char* figure = "setup.exe /S, 10,000 files: process start to exit vs bare install loop";
  Say("%s: preparing", figure);
  SilentMedium m;
  if (!PrepareSilentMedium(settings.work, &m)) {
    EmitRow(PlainRow(figure, "could not prepare the medium", "", "", "<= 1.05", "n/a"));
    EndFigure(m.root);
    return;
  }
  auto ours = [&]() -> double {
    SilentTimes times;
    return RunSilent(m, false, true, &times, nullptr) ? times.exit : -1;
  };
  auto bare = [&]() -> double {
    RemoveTree(m.bareDestination);
    double start = NowMs();
    int copied = BareCopyLoop(m.studio.c_str(), m.bareDestination.c_str(), true) +
                 BareCopyLoop(m.home.c_str(), m.bareDestination.c_str(), true);
    double ms = NowMs() - start;
    RemoveTree(m.bareDestination);
    return copied == kFiles ? ms : -1;
  };
  Say("%s: running", figure);
  PairedRuns runs;
  if (!RunPairs(settings.runs, ours, bare, &runs)) {
    EmitRow(PlainRow(figure, "a run failed", "", "", "<= 1.05", "n/a"));
    EndFigure(m.root);
    return;
  }
  EmitRow(RatioRow(figure, runs, kWholeTarget));
  // Where ours spends what the bare loop does not: a few more runs, polled for
  // the first copy, split at it.
  std::vector<double> before, after;
  for (int i = 0; i < kSplitRuns; ++i) {
    SilentTimes times;
    if (!RunSilent(m, true, true, &times, nullptr)) break;
    before.push_back(times.firstCopy);
    after.push_back(times.exit - times.firstCopy);
  }
  double remainder = Median(runs.ours) - Median(runs.baseline);
  if (before.size() == static_cast<size_t>(kSplitRuns)) {
    char note[512];
    snprintf(note, sizeof note,
             "note: setup.exe /S: ours minus the bare loop, medians: %s. In %d more runs "
             "polled for the first copy, process start, start-up and the counting pass took %s "
             "before it, and first copy to exit %s against the bare loop's %s.",
             Ms(remainder).c_str(), kSplitRuns, Ms(Median(before)).c_str(),
             Ms(Median(after)).c_str(), Ms(Median(runs.baseline)).c_str());
    EmitRow(note);
  }
  EndFigure(m.root);
}

void FigureSilentStart(const BenchSettings& settings) {
  const char* figure = "setup.exe /S: process start to its first copy vs minimal window start";
  Say("%s: preparing", figure);
  SilentMedium m;
  bool ready = PrepareSilentMedium(settings.work, &m);
  std::string minimal = m.medium + "\\minimal_window.exe";
  ready = ready && CopyTo(ModuleFolder() + "\\minimal_window.exe", minimal);
  if (!ready) {
    EmitRow(PlainRow(figure, "could not prepare the medium", "", "", "<= 1.30", "n/a"));
    EndFigure(m.root);
    return;
  }
  PollGaps gaps;
  auto ours = [&]() -> double {
    SilentTimes times;
    return RunSilent(m, true, false, &times, &gaps) ? times.firstCopy : -1;
  };
  const StartTarget window = {"minimalBaselineWindow", nullptr};
  auto bare = [&]() -> double { return TimeStart(minimal, m.medium, window); };
  Say("%s: running", figure);
  PairedRuns runs;
  if (!RunPairs(settings.runs, ours, bare, &runs)) {
    EmitRow(PlainRow(figure, "a run failed", "", "", "<= 1.30", "n/a"));
  } else {
    EmitRow(RatioRow(figure, runs, kStartTarget));
    char note[512];
    snprintf(note, sizeof note,
             "note: setup.exe /S first copy: seen from outside as the first file in the "
             "destination folder, polled with Sleep(1) between polls (an attribute query until "
             "the folder exists, then a listing); %d polls, %.2f ms apart (median), %.1f ms at "
             "most. The baseline's window is polled with Sleep(1) as in the start-up figure.",
             static_cast<int>(gaps.gaps.size()), Median(gaps.gaps), Largest(gaps.gaps));
    EmitRow(note);
  }
  EndFigure(m.root);
}
