// The passes that delete what the install log names: the rollback of a failed
// pass (UnwindInstaller over the open log) and the uninstall run's replay of the
// log, each against a bare DeleteFileA loop over the same names. Both read the
// log anew from the disk, which is part of what is timed.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/installer_state.h"
#include "base/text.h"
#include "bench/baselines/bare_passes.h"
#include "bench/bench_support.h"
#include "bench/figures.h"
#include "bench/pass_support.h"
#include "bench/settling.h"
#include "engine/install_log.h"
#include "engine/pass_state.h"
#include "engine/rollback.h"
#include "kit/files.h"
#include "kit/state.h"
#include "uninstall/uninstall_run.h"

namespace {

constexpr int kLoggedFiles = 10000;
// Under Wine, creating a name that does not exist yet searches the whole folder
// (names are matched without regard to case), so 10,000 files in one folder take
// minutes to make again for every run; a hundred folders of 100 take seconds.
// Deleting an existing name costs the same in either.
constexpr int kFilesPerFolder = 100;
constexpr size_t kLoggedFileBytes = 512;
constexpr uint64_t kDeleteRunMemory = 64ull << 20;

// A medium folder with install.log naming every file under the "installed"
// folder, as the copying pass writes it ("*" + path, CR LF).
struct DeleteScene {
  std::string root, medium, installed, log, logBytes;
  std::vector<std::string> folders, paths;
};

bool PrepareDeleteScene(const BenchSettings& settings, const char* folder, DeleteScene* scene) {
  scene->root = settings.work + "\\" + folder;
  scene->medium = scene->root + "\\medium";
  scene->installed = scene->root + "\\installed";
  scene->log = scene->medium + "\\install.log";
  if (!BeginFigure(scene->root) || !MakeFolder(scene->installed)) return false;
  for (int i = 0; i < kLoggedFiles; ++i) {
    char name[32];
    if (i % kFilesPerFolder == 0) {
      snprintf(name, sizeof name, "\\set%03d", i / kFilesPerFolder);
      scene->folders.push_back(scene->installed + name);
      if (!MakeFolder(scene->folders.back())) return false;
    }
    snprintf(name, sizeof name, "\\style%05d.zts", i);
    scene->paths.push_back(scene->folders.back() + name);
    scene->logBytes += "*" + scene->paths.back() + "\r\n";
  }
  BenchState().UseMedium(scene->medium);
  TextCopy(installerState->destinationFolder, scene->installed.c_str());
  return true;
}

// Untimed, before every run of either side: the files the log names, written
// anew, and the log; the journal committed and the memory warmed.
bool RecreateInstalledFiles(const DeleteScene& scene) {
  const std::string content(kLoggedFileBytes, 'i');
  for (const std::string& path : scene.paths)
    if (!WriteBytes(path, content)) return false;
  return WriteBytes(scene.log, scene.logBytes) &&
         SettleBeforeRun(scene.root, kDeleteRunMemory);
}

// Every file the log names is gone.
bool AllDeleted(const DeleteScene& scene) {
  size_t left = 0;
  for (const std::string& folder : scene.folders) left += ListNames(folder).size();
  if (left) Say("  %u files are left", static_cast<unsigned>(left));
  return left == 0;
}

void DeleteFigure(const BenchSettings& settings, const char* figure, const char* folder,
                  const std::function<double(const DeleteScene&)>& timedOurs) {
  Say("%s: preparing", figure);
  DeleteScene scene;
  if (!PrepareDeleteScene(settings, folder, &scene)) {
    EmitRow(PlainRow(figure, "could not prepare the folders", "", "", "<= 1.10", "n/a"));
    EndFigure(scene.root);
    return;
  }
  auto ours = [&]() -> double {
    if (!RecreateInstalledFiles(scene)) return -1;
    double ms = timedOurs(scene);
    return ms >= 0 && AllDeleted(scene) ? ms : -1;
  };
  auto bare = [&]() -> double {
    if (!RecreateInstalledFiles(scene)) return -1;
    double start = NowMs();
    int deleted = BareDeleteLoop(scene.paths);
    double ms = NowMs() - start;
    return deleted == kLoggedFiles ? ms : -1;
  };
  Say("%s: running", figure);
  PairedRuns runs;
  if (!RunPairs(settings.runs, ours, bare, &runs))
    EmitRow(PlainRow(figure, "a run failed", "", "", "<= 1.10", "n/a"));
  else
    EmitRow(RatioRow(figure, runs, 1.10));
  ResetWorkerGlobals();
  installerState->destinationFolder[0] = '\0';
  EndFigure(scene.root);
}

}  // namespace

void FigureRollback(const BenchSettings& settings) {
  DeleteFigure(settings, "rollback of a failed pass, log of 10,000 files", "rollback",
               [](const DeleteScene& scene) -> double {
                 // The log open as the worker leaves it when a copy fails.
                 ResetWorkerGlobals();
                 installLogFile = OpenInstallLog(scene.log.c_str());
                 if (!installLogFile) return -1;
                 double start = NowMs();
                 int unwound = UnwindInstaller("%s", "benchmark");
                 double ms = NowMs() - start;
                 bool ended = installFailed.load() && workerDone.load(std::memory_order_acquire);
                 ResetWorkerGlobals();
                 return unwound == 1 && ended ? ms : -1;
               });
}

void FigureUninstallRun(const BenchSettings& settings) {
  DeleteFigure(settings, "uninstall run, log of 10,000 files", "uninstall",
               [](const DeleteScene& scene) -> double {
                 double start = NowMs();
                 int replayed = ReplayLogFile(scene.log.c_str(), scene.installed.c_str());
                 double ms = NowMs() - start;
                 return replayed == 1 ? ms : -1;
               });
}
