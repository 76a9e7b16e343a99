// The counting and copying passes, run headless on the installer worker exactly
// as the pages drive them, against the bare listing and copy loops.
#include <windows.h>

#include <string>

#include "base/installer_state.h"
#include "bench/baselines/bare_passes.h"
#include "bench/bench_support.h"
#include "bench/figures.h"
#include "bench/pass_support.h"
#include "bench/settling.h"
#include "discovery/installations.h"
#include "engine/worker.h"
#include "kit/files.h"
#include "kit/hosts.h"
#include "kit/medium.h"

namespace {

constexpr int kCountFilesPerFolder = 5000;  // 10,000 in the two source folders
constexpr int kSmallFiles = 2000;
constexpr uint64_t kSmallFileBytes = 64 * 1024;
constexpr int kLargeFiles = 4;
constexpr uint64_t kLargeFileBytes = 256ull * 1024 * 1024;

}  // namespace

void FigureCountingPass(const BenchSettings& settings) {
  const char* figure = "counting pass, 10,000 small files, 3 destinations";
  Say("%s: preparing", figure);
  std::string root = settings.work + "\\count";
  std::string medium = root + "\\medium";
  std::string hosts = root + "\\hosts";
  bool ready = BeginFigure(root) && MakeFolder(hosts) &&
               MakeSampleSource(medium + "\\styles_studio", "studio", kCountFilesPerFolder, 200, true) &&
               MakeSampleSource(medium + "\\styles_home", "home", kCountFilesPerFolder, 200, true) &&
               // Destinations: the shared folder (build 2700), the Studio host's and
               // the Home host's own folders (build 2500). The studio set goes to
               // the first two, the home set to all three.
               !AddHost(hosts + "\\Studio", kSkuStudio, 2500).empty() &&
               !AddHost(hosts + "\\Home", kSkuHome, 2500).empty() &&
               !AddHost(hosts + "\\Shared", kSkuHome, 2700).empty() && UseMedium(medium) &&
               // On the disk before the first run: their write-back would come 30 s
               // after they were made, in the middle of the runs.
               FlushFiles(medium + "\\styles_studio") && FlushFiles(medium + "\\styles_home") &&
               SettleDisk(root);
  if (!ready || installerState->commonDataCount != 1) {
    EmitRow(PlainRow(figure, "could not prepare the medium", "", "", "<= 1.10", "n/a"));
    EndFigure(root);
    return;
  }
  const int visits = 5 * kCountFilesPerFolder;
  std::string studio = medium + "\\styles_studio";
  std::string home = medium + "\\styles_home";
  uint64_t bareBytes = 0;

  auto ours = [&]() -> double {
    DeleteFileA((medium + "\\install.log").c_str());
    double ms = TimePass(true);
    if (ms >= 0 && installerState->fileCount != visits) {
      Say("  counted %d files, expected %d", installerState->fileCount, visits);
      return -1;
    }
    return ms;
  };
  auto bare = [&]() -> double {
    bareBytes = 0;
    double start = NowMs();
    int seen = 0;
    for (int i = 0; i < 2; ++i) seen += BareSizedListing(studio.c_str(), &bareBytes);
    for (int i = 0; i < 3; ++i) seen += BareSizedListing(home.c_str(), &bareBytes);
    double ms = NowMs() - start;
    return seen == visits ? ms : -1;
  };
  Say("%s: running", figure);
  PairedRuns runs;
  if (!RunPairs(settings.runs, ours, bare, &runs)) {
    EmitRow(PlainRow(figure, "a run failed", "", "", "<= 1.10", "n/a"));
  } else if (static_cast<uint64_t>(installerState->requiredBytes) != bareBytes) {
    EmitRow(PlainRow(figure, "sizes differ from the baseline's", "", "", "<= 1.10", "n/a"));
  } else {
    EmitRow(RatioRow(figure, runs, 1.10));
  }
  EndFigure(root);
}

// One Studio host of build 2500 takes styles_studio into its own styles folder;
// there is no styles_home. The source is on the disk before the first run.
struct CopyScene {
  std::string root, medium, source, destination, bareFolder, log;
};

static bool PrepareCopyScene(const BenchSettings& settings, const char* folder, int files,
                             uint64_t bytes, CopyScene* scene) {
  scene->root = settings.work + "\\" + folder;
  scene->medium = scene->root + "\\medium";
  scene->source = scene->medium + "\\styles_studio";
  std::string host = scene->root + "\\Studio";
  scene->destination = host + "\\styles";
  std::string bareDestination = scene->root + "\\bare";
  scene->bareFolder = bareDestination + "\\styles";
  scene->log = scene->medium + "\\install.log";
  return BeginFigure(scene->root) &&
         MakeSampleSource(scene->source, "style", files, bytes, false) &&
         FlushFiles(scene->source) && !AddHost(host, kSkuStudio, 2500).empty() &&
         MakeFolder(bareDestination) && UseMedium(scene->medium);
}

// What a copying run is given warm: its files' bytes and this much more.
constexpr uint64_t kRunMemoryMargin = 64ull << 20;

// Every run copies into a fresh folder: the side's earlier copy is deleted, the
// journal committed and the memory the copy takes warmed before the clock starts
// (bench/settling.h).
static void CopyingFigure(const BenchSettings& settings, const char* figure, int files,
                          uint64_t bytes) {
  Say("%s: preparing", figure);
  CopyScene scene;
  if (!PrepareCopyScene(settings, "copy", files, bytes, &scene)) {
    EmitRow(PlainRow(figure, "could not prepare the medium", "", "", "<= 1.05", "n/a"));
    EndFigure(scene.root);
    return;
  }
  const uint64_t runBytes = static_cast<uint64_t>(files) * bytes + kRunMemoryMargin;
  auto ours = [&]() -> double {
    RemoveTree(scene.destination);
    DeleteFileA(scene.log.c_str());
    if (!SettleBeforeRun(scene.root, runBytes)) return -1;
    double ms = TimePass(false);
    if (ms >= 0 && itemCount.load() != files) {
      Say("  handled %d files, expected %d", itemCount.load(), files);
      return -1;
    }
    RemoveTree(scene.destination);  // keeps the disk use at one copy
    return ms;
  };
  auto bare = [&]() -> double {
    RemoveTree(scene.bareFolder);
    if (!SettleBeforeRun(scene.root, runBytes)) return -1;
    double start = NowMs();
    int copied = BareCopyLoop(scene.source.c_str(), scene.bareFolder.c_str());
    double ms = NowMs() - start;
    RemoveTree(scene.bareFolder);
    return copied == files ? ms : -1;
  };
  Say("%s: running", figure);
  PairedRuns runs;
  if (!RunPairs(settings.runs, ours, bare, &runs))
    EmitRow(PlainRow(figure, "a run failed", "", "", "<= 1.05", "n/a"));
  else
    EmitRow(RatioRow(figure, runs, 1.05));
  EndFigure(scene.root);
}

void FigureCopyingPassSmallFiles(const BenchSettings& settings) {
  CopyingFigure(settings, "copying pass, 2,000 files of 64 KiB", kSmallFiles, kSmallFileBytes);
}

void FigureCopyingPassLargeFiles(const BenchSettings& settings) {
  CopyingFigure(settings, "copying pass, 4 files of 256 MiB", kLargeFiles, kLargeFileBytes);
}
