#include "bench/pass_support.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/installer_state.h"
#include "base/text.h"
#include "bench/bench_support.h"
#include "discovery/installations.h"
#include "engine/worker.h"

bool UseMedium(const std::string& medium) {
  if (!installerState) {
    installerState = static_cast<InstallerState*>(calloc(1, sizeof(InstallerState)));
    if (!installerState) return false;
    TextCopy(installerState->programName, kProgramName);
  }
  TextCopy(installerState->sourceFolder, medium.c_str());
  memset(installationTable, 0, sizeof installationTable);
  installerState->studioCount = installerState->homeCount = 0;
  installerState->commonDataCount = installerState->userDataOnlyCount = 0;
  installerState->eligibleCount = 0;
  return ScanInstallations() == 1;
}

double TimePass(bool counting) {
  if (counting) {
    installerState->requiredBytes = 0;
    installerState->fileCount = 0;
    countOnly.store(1);
  } else {
    countOnly.store(0);
    installFailed.store(0);
    itemCount.store(0);
  }
  workerDone.store(0);
  double start = NowMs();
  if (!StartInstallerWorker()) return -1;
  while (!workerDone.load(std::memory_order_acquire)) Sleep(1);
  double elapsed = NowMs() - start;
  if (installFailed.load()) {
    Say("  the pass failed: %s", failureMessage);
    return -1;
  }
  return elapsed;
}

bool MakeSourceFolder(const std::string& folder, const char* prefix, int files, uint64_t bytes,
                      bool varySize) {
  if (!MakeFolder(folder)) return false;
  for (int i = 0; i < files; ++i) {
    char name[64];
    snprintf(name, sizeof name, "\\%s%05d.fvh", prefix, i);
    uint64_t size = varySize ? bytes + (i * 37) % 1000 : bytes;
    if (!WriteFileOfSize(folder + name, size, static_cast<unsigned>(i))) return false;
  }
  return true;
}

void EndFigure(const std::string& folder) {
  ForgetHosts();
  RemoveTree(folder);
}
