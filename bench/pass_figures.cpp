// The counting and copying passes, run headless on the installer worker exactly
// as the pages drive them, against the bare listing and copy loops.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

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

namespace {

// The installer's replacement of an existing file (engine/file_copy.cpp) redone
// step by step with each step's time added up, for the note: CreateFileA
// (CREATE_NEW) failing on the existing name; the part name created; the part
// filled, stamped and closed, with the source opened and closed; MoveFileExA
// over the existing file.
struct ReplacementSteps {
  double failedCreate = 0, partCreate = 0, fill = 0, move = 0;
};

bool ReplaceStepByStep(const std::string& from, const std::string& to, const std::string& part,
                       std::vector<char>* buffer, ReplacementSteps* steps) {
  double t0 = NowMs();
  HANDLE source = CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (source == INVALID_HANDLE_VALUE) return false;
  double t1 = NowMs();
  HANDLE probe = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  bool exists = probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
  if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
  double t2 = NowMs();
  HANDLE file = exists ? CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)
                       : INVALID_HANDLE_VALUE;
  double t3 = NowMs();
  bool ok = file != INVALID_HANDLE_VALUE;
  for (DWORD got = 1; ok && got;) {
    DWORD put = 0;
    ok = ReadFile(source, buffer->data(), static_cast<DWORD>(buffer->size()), &got, nullptr) &&
         (!got || (WriteFile(file, buffer->data(), got, &put, nullptr) && put == got));
  }
  FILETIME written;
  FILE_BASIC_INFO basic = {};
  ok = ok && GetFileTime(source, nullptr, nullptr, &written);
  if (ok) {
    basic.LastWriteTime.LowPart = written.dwLowDateTime;
    basic.LastWriteTime.HighPart = static_cast<LONG>(written.dwHighDateTime);
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    ok = SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  CloseHandle(source);
  double t4 = NowMs();
  ok = ok && MoveFileExA(part.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
  double t5 = NowMs();
  steps->failedCreate += t2 - t1;
  steps->partCreate += t3 - t2;
  steps->fill += (t1 - t0) + (t4 - t3);
  steps->move += t5 - t4;
  return ok;
}

// One run over the baseline's folder, filled and settled as for a timed run.
bool TimeReplacementSteps(const CopyScene& scene, int files, uint64_t runBytes,
                          ReplacementSteps* steps) {
  std::vector<std::string> names = ListNames(scene.source);
  if (static_cast<int>(names.size()) != files) return false;
  RemoveTree(scene.bareFolder);
  if (BareCopyLoop(scene.source.c_str(), scene.bareFolder.c_str()) != files ||
      !FlushFiles(scene.bareFolder))
    return false;
  static std::vector<char> buffer(1 << 20);
  // Where the program makes its part file: a folder of its own in the destination's.
  std::string partFolder = scene.bareFolder + "\\.vtcopy$";
  if (!MakeFolder(partFolder)) return false;
  std::string part = partFolder + "\\~vtcopy$.tmp";
  if (!SettleBeforeRun(scene.root, runBytes)) return false;
  for (const std::string& name : names)
    if (!ReplaceStepByStep(scene.source + "\\" + name, scene.bareFolder + "\\" + name, part,
                           &buffer, steps))
      return false;
  Say("  step by step: failing CREATE_NEW %.0f ms, part created %.0f ms, filled %.0f ms, "
      "moved over %.0f ms",
      steps->failedCreate, steps->partCreate, steps->fill, steps->move);
  return true;
}

}  // namespace

// The destination already holds every file, filled by a first pass (the
// baseline's by its own loop) and written to the disk like files installed
// earlier; the timed pass copies onto them. Filled anew for every run.
void FigureCopyingOntoExistingFiles(const BenchSettings& settings) {
  const char* figure = "copying pass onto existing files, 2,000 files of 64 KiB";
  const int files = kSmallFiles;
  Say("%s: preparing", figure);
  CopyScene scene;
  if (!PrepareCopyScene(settings, "copy-existing", files, kSmallFileBytes, &scene)) {
    EmitRow(PlainRow(figure, "could not prepare the medium", "", "", "<= 1.05", "n/a"));
    EndFigure(scene.root);
    return;
  }
  const uint64_t runBytes = static_cast<uint64_t>(files) * kSmallFileBytes + kRunMemoryMargin;
  auto ours = [&]() -> double {
    RemoveTree(scene.destination);
    DeleteFileA(scene.log.c_str());
    if (TimePass(false) < 0 || itemCount.load() != files || !FlushFiles(scene.destination) ||
        !SettleBeforeRun(scene.root, runBytes))
      return -1;
    double ms = TimePass(false);
    if (ms >= 0 && itemCount.load() != files) {
      Say("  handled %d files, expected %d", itemCount.load(), files);
      return -1;
    }
    return ms;
  };
  auto bare = [&]() -> double {
    RemoveTree(scene.bareFolder);
    if (BareCopyLoop(scene.source.c_str(), scene.bareFolder.c_str()) != files ||
        !FlushFiles(scene.bareFolder) || !SettleBeforeRun(scene.root, runBytes))
      return -1;
    double start = NowMs();
    int copied = BareCopyLoop(scene.source.c_str(), scene.bareFolder.c_str());
    double ms = NowMs() - start;
    return copied == files ? ms : -1;
  };
  Say("%s: running", figure);
  PairedRuns runs;
  if (!RunPairs(settings.runs, ours, bare, &runs)) {
    EmitRow(PlainRow(figure, "a run failed", "", "", "<= 1.05", "n/a"));
    EndFigure(scene.root);
    return;
  }
  EmitRow(RatioRow(figure, runs, 1.05));

  Say("%s: the replacement step by step", figure);
  std::vector<double> failedCreates, partCreates, fills, moves;
  const int rounds = settings.runs / 2 > 3 ? settings.runs / 2 : 3;
  bool timed = true;
  for (int i = 0; timed && i < rounds; ++i) {
    ReplacementSteps steps;
    timed = TimeReplacementSteps(scene, files, runBytes, &steps);
    failedCreates.push_back(steps.failedCreate);
    partCreates.push_back(steps.partCreate);
    fills.push_back(steps.fill);
    moves.push_back(steps.move);
  }
  char note[1024];
  if (timed)
    snprintf(note, sizeof note,
             "note: copying onto existing files, the replacement redone step by step on the "
             "baseline's files (medians of %d runs): CREATE_NEW failing on the existing name "
             "%.0f ms, creating the part name %.0f ms, filling and closing it %.0f ms, "
             "MoveFileExA over the existing file %.0f ms; the whole pass %.0f ms, the bare "
             "CopyFileA overwrite %.0f ms. Wine finds an existing name at once but searches "
             "the whole folder for one that does not exist (names match without regard to "
             "case): the part name, new for every file, pays that search each time.",
             rounds, Median(failedCreates), Median(partCreates), Median(fills),
             Median(moves), Median(runs.ours), Median(runs.baseline));
  else
    snprintf(note, sizeof note,
             "note: copying onto existing files: the replacement could not be redone step by "
             "step.");
  EmitRow(note);
  EndFigure(scene.root);
}
