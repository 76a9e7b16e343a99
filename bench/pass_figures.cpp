// The passes headless, run on the installer worker as the pages run them, and
// the replays of the install log, each against the bare platform loop that does
// the same work.
#include "bench/pass_figures.h"

#include <windows.h>

#include "base/installer_state.h"
#include "base/text.h"
#include "bench/baselines/bare_passes.h"
#include "discovery/installations.h"
#include "engine/file_copy.h"
#include "engine/install_log.h"
#include "engine/pass_state.h"
#include "engine/rollback.h"
#include "engine/worker.h"
#include "kit/files.h"
#include "kit/hosts.h"
#include "kit/state.h"
#include "uninstall/uninstall_run.h"

ScratchState& BenchState() {
  static ScratchState state(ProgramResources());
  return state;
}

bool RegisterHosts(Scene& scene, int count) {
  ForgetHosts();
  scene.destinations.clear();
  if (!MakeFolder(scene.root + "\\hosts")) return false;
  for (int i = 0; i < count; ++i) {
    std::string host = Format("%s\\hosts\\Studio%03d", scene.root.c_str(), i);
    if (AddHost(host, kSkuStudio, 2500).empty()) return false;
    scene.destinations.push_back(host + "\\styles");
  }
  BenchState().UseMedium(scene.medium);
  return ScanInstallations() == 1 && installerState->eligibleCount == count;
}

double TimePass(bool counting) {
  double start = NowMs();
  if (!(counting ? StartCountingPass() : StartCopyingPass())) return -1;
  while (!workerDone.load(std::memory_order_acquire)) Sleep(1);
  double elapsed = NowMs() - start;
  if (!installFailed.load()) return elapsed;
  Say("  the pass failed: %s", failureMessage);
  return -1;
}

bool ClearDestinations(Scene& scene) {
  for (const std::string& folder : scene.destinations) RemoveTree(folder);
  RemoveTree(scene.bareDestination);
  DeleteFileA(scene.log.c_str());
  return true;
}

// Sources of `perFolder` files each, and `hosts` Studio installations of build
// 2500, each taking every source folder into its own styles folder.
bool CopyScene(Scene& scene, int folders, int perFolder, uint64_t bytes, int hosts) {
  for (int i = 0; i < folders; ++i) {
    scene.sources.push_back(scene.medium + (i ? "\\styles_home" : "\\styles_studio"));
    if (!LayOutFiles(scene.sources.back(), i ? "home" : "studio", perFolder, bytes, bytes < 1024))
      return false;
  }
  scene.files = folders * perFolder * hosts;
  scene.hosts = hosts;
  scene.runBytes = static_cast<uint64_t>(scene.files) * bytes;
  scene.bareDestination = scene.root + "\\bare";
  return RegisterHosts(scene, hosts);
}

// --- counting ---------------------------------------------------------------

static double CountOurs(Scene& scene) {
  double ms = TimePass(true);
  return ms >= 0 && installerState->fileCount == scene.files ? ms : -1;
}

static double CountBare(Scene& scene) {
  uint64_t bytes = 0;
  int seen = 0;
  double start = NowMs();
  for (int host = 0; host < scene.hosts; ++host)
    for (const std::string& source : scene.sources) seen += BareSizedListing(source.c_str(), &bytes);
  double ms = NowMs() - start;
  return seen == scene.files && static_cast<int64_t>(bytes) == installerState->requiredBytes ? ms
                                                                                             : -1;
}

static bool CountReset(Scene& scene, bool) { return ClearDestinations(scene); }

// 10,000 files to three destinations: the Studio host's own folder, the Home
// host's, and the shared folder of a build 2700 host.
static bool CountSetUp(Scene& scene) {
  if (!CopyScene(scene, 2, 5000, 200, 0)) return false;
  std::string hosts = scene.root + "\\hosts";
  bool ok = !AddHost(hosts + "\\Studio", kSkuStudio, 2500).empty() &&
            !AddHost(hosts + "\\Home", kSkuHome, 2500).empty() &&
            !AddHost(hosts + "\\Shared", kSkuHome, 2700).empty();
  BenchState().UseMedium(scene.medium);
  scene.files = 25000;  // the studio set twice, the home set three times
  scene.hosts = 1;
  scene.sources = {scene.sources[0], scene.sources[0], scene.sources[1], scene.sources[1],
                   scene.sources[1]};
  return ok && ScanInstallations() == 1 && installerState->eligibleCount == 3;
}

static bool CountAtScaleSetUp(Scene& scene) { return CopyScene(scene, 2, 50000, 200, 1); }

// --- copying ------------------------------------------------------------------

static double CopyOurs(Scene& scene) {
  double ms = TimePass(false);
  return ms >= 0 && itemCount.load() == scene.files ? ms : -1;
}

static double CopyAll(Scene& scene, BareCopy how) {
  int copied = 0;
  double start = NowMs();
  for (int host = 0; host < scene.hosts; ++host) {
    std::string to = scene.bareDestination + Format("\\%03d", host);
    for (const std::string& source : scene.sources)
      copied += BareCopyLoop(source.c_str(), to.c_str(), how);
  }
  double ms = NowMs() - start;
  return copied == scene.files ? ms : -1;
}

static double CopyBare(Scene& scene) {
  return CopyAll(scene, scene.replace ? BareCopy::kReplace : BareCopy::kNew);
}

// Ours copies with the counting pass's figures in place, as after the space check.
bool CopyReset(Scene& scene, bool ours) {
  ClearDestinations(scene);
  if (!ours) return MakeFolder(scene.bareDestination);
  return TimePass(true) >= 0;
}

static bool CopySmallSetUp(Scene& scene) { return CopyScene(scene, 1, 2000, 64 << 10, 1); }
static bool CopyLargeSetUp(Scene& scene) { return CopyScene(scene, 1, 4, 256ull << 20, 1); }
static bool CopyAtScaleSetUp(Scene& scene) { return CopyScene(scene, 1, 20000, 64 << 10, 1); }
static bool CopyToManySetUp(Scene& scene) {
  return CopyScene(scene, 1, 1000, 200, kInstallationTableSize);
}

// Onto existing files: each side's destination holds every file before its run,
// written by a first copy and flushed like files installed earlier.
static bool ReplaceSetUp(Scene& scene) {
  scene.replace = true;
  return CopySmallSetUp(scene);
}

static bool ReplaceReset(Scene& scene, bool ours) {
  if (!CopyReset(scene, ours)) return false;
  std::string to = ours ? scene.destinations[0] : scene.bareDestination + "\\000";
  // Ours finds the names it installs; the bare loop the names it copies to.
  return BareCopyLoop(scene.sources[0].c_str(), to.c_str(), BareCopy::kNew, ours) == scene.files &&
         FlushFiles(to);
}

// The plain way: CopyFileA straight over each file.
static double OverwriteBare(Scene& scene) { return CopyAll(scene, BareCopy::kOverwrite); }

static std::string PerFile(const Scene& scene, const Result& result) {
  return Format("ours %.3f ms per file, the baseline %.3f", Median(result.ours) / scene.files,
                Median(result.bare) / scene.files);
}

// What the platform charges for a file that is new against one that exists:
// the replacement keeps the old file whole until the new one is, so it makes a
// new file (in an empty folder of its own) where an overwrite opens the old one.
static std::string CreateAgainstTruncate(const Scene& scene) {
  std::string path = scene.root + "\\platform";
  if (!MakeFolder(path)) return "";
  path += "\\file";
  double spent[2] = {0, 0};
  for (int i = 0; i < 4000; ++i) {
    bool create = i % 2 == 0;  // else the file just made, truncated
    double start = NowMs();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                              create ? CREATE_NEW : TRUNCATE_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    DWORD written = 0;
    WriteFile(file, "x", 1, &written, nullptr);
    CloseHandle(file);
    spent[create] += NowMs() - start;
    if (!create) DeleteFileA(path.c_str());
  }
  return Format("; creating a file takes %.3f ms here, opening an existing one with truncation "
                "%.3f ms (bare, 2,000 each): the replacement needs a new file to keep the old "
                "one whole, an overwrite does not",
                spent[1] / 2000, spent[0] / 2000);
}

static std::string ReplaceNote(const Scene& scene, const Result& result) {
  std::string note = PerFile(scene, result);
  if (const Result* fresh = FindResult("copy-small"))
    note += Format("; onto new names %.3f ms per file", Median(fresh->ours) / scene.files);
  return scene.replace && result.figure->target > 1.05 ? note + CreateAgainstTruncate(scene) : note;
}

static std::string AtScaleNote(const Scene& scene, const Result& result) {
  const Result* small = FindResult("copy-small");
  std::string note = PerFile(scene, result);
  if (!small) return note;
  return note + Format("; at 2,000 files %.3f and %.3f; the ratio moved by %+.3f from 2,000 files",
                       Median(small->ours) / 2000, Median(small->bare) / 2000,
                       Median(result.ratios) - Median(small->ratios));
}

// The product's replacement, call by call: onto existing names and onto new ones.
static void DiagnoseReplace(Scene& scene) {
  ClearDestinations(scene);
  std::vector<std::string> names = ListNames(scene.sources[0]);
  std::string to = scene.destinations[0];
  MakeFolder(to);
  for (bool existing : {false, true}) {
    double start = NowMs();
    for (const std::string& name : names)
      CopyFileWhole((scene.sources[0] + "\\" + name).c_str(), (to + "\\" + name).c_str(), false);
    Say("  CopyFileWhole onto %s names: %.3f ms per file", existing ? "existing" : "new",
        (NowMs() - start) / names.size());
  }
  double start = NowMs();
  RemovePartFolder(to.c_str());
  Say("  RemovePartFolder: %.2f ms", NowMs() - start);
}

// --- replaying the log --------------------------------------------------------

// Files of 512 bytes in folders of 1,000, all named by the log; the log's folder
// is the destination, as after a pass into it.
static constexpr int kLoggedPerFolder = 1000;

static bool LogScene(Scene& scene, int files) {
  BenchState().UseMedium(scene.medium);
  std::string installed = scene.root + "\\installed";
  TextCopy(installerState->destinationFolder, installed.c_str());
  for (int i = 0; i < files; ++i) {
    if (i % kLoggedPerFolder == 0)
      scene.destinations.push_back(installed + Format("\\set%03d", i / kLoggedPerFolder));
    scene.paths.push_back(scene.destinations.back() +
                          Format("\\style%05d.fvh", i % kLoggedPerFolder));
    scene.logBytes += "*" + scene.paths.back() + "\r\n";
  }
  scene.files = files;
  scene.runBytes = static_cast<uint64_t>(files) * 512;
  return MakeFolder(installed);
}

// The files are written anew before every run (not flushed: the settling
// commits their creation, and their data is not read).
static bool LogReset(Scene& scene, bool) {
  for (const std::string& folder : scene.destinations)
    if (!LayOutFiles(folder, "style", kLoggedPerFolder, 512, false, false)) return false;
  return WriteBytes(scene.log, scene.logBytes);
}

static bool AllGone(const Scene& scene) {
  for (const std::string& folder : scene.destinations)
    if (!ListNames(folder).empty()) return false;
  return true;
}

static double RollbackOurs(Scene& scene) {
  ResetWorkerGlobals();
  installLogFile = OpenInstallLog(scene.log.c_str());
  if (!installLogFile) return -1;
  double start = NowMs();
  int unwound = UnwindInstaller("%s", "benchmark");
  double ms = NowMs() - start;
  bool ended = installFailed.load() && workerDone.load(std::memory_order_acquire);
  ResetWorkerGlobals();
  return unwound == 1 && ended && AllGone(scene) ? ms : -1;
}

static double UninstallOurs(Scene& scene) {
  double start = NowMs();
  int replayed = ReplayLogFile(scene.log.c_str(), installerState->destinationFolder);
  double ms = NowMs() - start;
  return replayed == 1 && AllGone(scene) ? ms : -1;
}

// What the replays do for each record: ask what it is, then delete it.
static double DeleteBare(Scene& scene) {
  return TimeIt([&] { return BareDeleteLoop(scene.paths, true) == scene.files; });
}
static double PlainDeleteBare(Scene& scene) {
  return TimeIt([&] { return BareDeleteLoop(scene.paths, false) == scene.files; });
}

static bool LogSetUp(Scene& scene) { return LogScene(scene, 10000); }
static bool LogAtScaleSetUp(Scene& scene) { return LogScene(scene, 100000); }

const Figure kPassFigures[] = {
    {"count", "counting pass, 10,000 files to 3 destinations", Goal::kRatio, 1.10, "ms",
     CountSetUp, CountReset, CountOurs, CountBare, nullptr, 0, nullptr, nullptr},
    {"count-100k", "counting pass, 100,000 files", Goal::kRatio, 1.10, "ms", CountAtScaleSetUp,
     CountReset, CountOurs, CountBare, nullptr, 2, nullptr, nullptr},
    {"copy-small", "copying pass, 2,000 files of 64 KiB", Goal::kRatio, 1.05, "ms",
     CopySmallSetUp, CopyReset, CopyOurs, CopyBare, PerFile, 0, nullptr, nullptr},
    {"copy-large", "copying pass, 4 files of 256 MiB", Goal::kRatio, 1.05, "ms", CopyLargeSetUp,
     CopyReset, CopyOurs, CopyBare, nullptr, 0, nullptr, nullptr},
    {"copy-existing", "copying onto 2,000 existing files, against the same replacement bare",
     Goal::kRatio, 1.05, "ms", ReplaceSetUp, ReplaceReset, CopyOurs, CopyBare, ReplaceNote, 0,
     nullptr, DiagnoseReplace},
    {"copy-overwrite", "copying onto 2,000 existing files, against a bare CopyFileA overwrite",
     Goal::kRatio, 1.25, "ms", ReplaceSetUp, ReplaceReset, CopyOurs, OverwriteBare, ReplaceNote,
     0, nullptr, nullptr},
    {"copy-20k", "copying pass, 20,000 files of 64 KiB into one folder", Goal::kRatio, 1.05, "ms",
     CopyAtScaleSetUp, CopyReset, CopyOurs, CopyBare, AtScaleNote, 2, "copy-small", nullptr},
    {"copy-128", "copying pass, 1,000 files into each of 128 installations", Goal::kRatio, 1.10,
     "ms", CopyToManySetUp, CopyReset, CopyOurs, CopyBare, PerFile, 2, nullptr, nullptr},
    {"rollback", "rollback, log of 10,000 files", Goal::kRatio, 1.10, "ms", LogSetUp, LogReset,
     RollbackOurs, DeleteBare, PerFile, 0, nullptr, nullptr},
    {"rollback-plain", "rollback, log of 10,000 files, against DeleteFileA alone", Goal::kRatio,
     1.25, "ms", LogSetUp, LogReset, RollbackOurs, PlainDeleteBare, PerFile, 0, nullptr, nullptr},
    {"rollback-100k", "rollback, log of 100,000 files", Goal::kRatio, 1.10, "ms", LogAtScaleSetUp,
     LogReset, RollbackOurs, DeleteBare, PerFile, 2, nullptr, nullptr},
    {"uninstall", "uninstall run, log of 10,000 files", Goal::kRatio, 1.10, "ms", LogSetUp,
     LogReset, UninstallOurs, DeleteBare, PerFile, 0, nullptr, nullptr},
    {"uninstall-100k", "uninstall run, log of 100,000 files", Goal::kRatio, 1.10, "ms",
     LogAtScaleSetUp, LogReset, UninstallOurs, DeleteBare, PerFile, 2, nullptr, nullptr},
};
const size_t kPassFigureCount = sizeof kPassFigures / sizeof kPassFigures[0];
