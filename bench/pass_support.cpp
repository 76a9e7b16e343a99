/*
 * Runs installer passes headless for the suite; BenchState holds one shared installer record,
 * UseMedium points it at a medium, TimePass starts a pass and polls workerDone, and
 * BeginFigure/EndFigure clear a figure's folder and hosts.
 */
#include "bench/pass_support.h"

#include <windows.h>

#include "bench/bench_support.h"
#include "discovery/installations.h"
#include "engine/worker.h"
#include "kit/files.h"
#include "kit/hosts.h"

ScratchState& BenchState() {
  static ScratchState state(GetModuleHandleA(nullptr));
  return state;
}

bool UseMedium(const std::string& medium) {
  BenchState().UseMedium(medium);
  // True only when the scan finds exactly one installation; none or several fail.
  return ScanInstallations() == 1;
}

double TimePass(bool counting) {
  double start = NowMs();
  if (!(counting ? StartCountingPass() : StartCopyingPass())) return -1;
  while (!workerDone.load(std::memory_order_acquire)) Sleep(1);
  double elapsed = NowMs() - start;
  if (installFailed.load()) {
    Say("  the pass failed: %s", failureMessage);
    return -1;
  }
  return elapsed;
}

bool BeginFigure(const std::string& folder) {
  ForgetHosts();
  RemoveTree(folder);
  return MakeFolder(folder) && MakeFolder(folder + "\\medium");
}

void EndFigure(const std::string& folder) {
  ForgetHosts();
  RemoveTree(folder);
}
