// The passes headless, as the pages run them, and the log's replays, each against its bare loop.
#include <algorithm>

#include "base/installer_state.h"
#include "base/text.h"
#include "bench/baselines/bare_passes.h"
#include "bench/bench.h"
#include "discovery/installations.h"
#include "engine/file_copy.h"
#include "engine/install_log.h"
#include "engine/pass_state.h"
#include "engine/rollback.h"
#include "engine/worker.h"
#include "kit/files.h"
#include "kit/hosts.h"
#include "kit/medium.h"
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
  double ms = TimeIt([&] {
    if (!(counting ? StartCountingPass() : StartCopyingPass())) return false;
    WaitForInstallerWorker();  // no polling beside the pass
    return workerDone.load(std::memory_order_acquire) && !installFailed.load();
  });
  if (ms < 0) Say("  the pass failed: %s", failureMessage);
  return ms;
}

bool ClearDestinations(Scene& scene, bool) {
  for (const std::string& folder : scene.destinations) Discard(folder);
  Discard(scene.bareDestination), DeleteFileA(scene.log.c_str());
  return scene.bareDestination.empty() || MakeFolder(scene.bareDestination);
}

// Sources of perFolder files each, and hosts Studio installations (build 2500) taking them all.
bool CopyScene(Scene& scene, int folders, int perFolder, uint64_t bytes, int hosts, bool text) {
  for (int i = 0; i < folders; ++i) {
    scene.sources.push_back(scene.medium + (i ? "\\styles_home" : "\\styles_studio"));
    if (!LayOutFiles(scene.sources.back(), i ? "home" : "studio", perFolder, bytes, bytes < 1024,
                     text))
      return false;
  }
  scene.files = folders * perFolder * hosts;
  scene.hosts = hosts;
  scene.runBytes = static_cast<uint64_t>(scene.files) * ((bytes + 4095) & ~4095ull);  // whole pages
  scene.bareDestination = scene.root + "\\hosts\\bare";
  return RegisterHosts(scene, hosts) && RunOnHost("sync");  // the sources on the disk
}

static double CountOurs(Scene& scene) {
  double ms = TimePass(true);
  return installerState->fileCount == scene.files ? ms : -1;
}

double BareCount(const Scene& scene, bool sameBytes) {
  int seen = 0;
  uint64_t bytes = 0;
  double ms = TimeOnThread([&] {
    for (const std::string& source : scene.sources)
      seen += BareSizedListing(source.c_str(), &bytes);
    return true;
  });
  bool same = !sameBytes || int64_t(bytes) == installerState->requiredBytes;
  return seen == scene.files && same ? ms : -1;
}
static double CountBare(Scene& scene) { return BareCount(scene, true); }

static bool CountSetUp(Scene& scene) { return CopyScene(scene, 2, scene.size / 2, 200, 1); }

static double CopyOurs(Scene& scene) {
  double ms = TimePass(false);
  return itemCount.load() == scene.files ? ms : -1;
}

static double CopyAll(Scene& scene, BareCopy how) {
  return TimeOnThread([&] {
    int copied = 0;
    for (int host = scene.half == 2; host < scene.hosts; host += scene.half ? 2 : 1)
      for (const std::string& source : scene.sources)
        copied += BareCopyLoop(
            source.c_str(), Format("%s\\%03d", scene.bareDestination.c_str(), host).c_str(), how);
    return copied == scene.files / (scene.half ? 2 : 1);
  });
}

double CopyBare(Scene& scene) { return CopyAll(scene, BareCopy::kNew); }
static double ReplaceBare(Scene& scene) { return CopyAll(scene, BareCopy::kReplace); }

// Ours copies with the counting pass's figures in place, as after the space check.
bool CopyReset(Scene& scene, bool ours) {
  return ClearDestinations(scene) && (!ours || TimePass(true) >= 0);
}

static bool CopySmallSetUp(Scene& scene) { return CopyScene(scene, 1, scene.size, 64 << 10, 1); }
static bool CopyLargeSetUp(Scene& scene) { return CopyScene(scene, 1, 4, 256ull << 20, 1); }
static bool CopyToManySetUp(Scene& s) { return CopyScene(s, 1, s.size, 200, kInstallationTableSize); }

// The old files from the set-up's, not flushed; linked where both sides replace ("Settling").
static bool ExistingSetUp(Scene& s) {
  std::string old = s.root + "\\old";
  return CopySmallSetUp(s) &&
         BareCopyLoop(s.sources[0].c_str(), old.c_str(), BareCopy::kNew) == s.files &&
         RunOnHost("sync");
}
static bool OldFiles(Scene& scene, bool ours, const std::string& copy) {
  std::string to = ours ? scene.destinations[0] : scene.bareDestination + "\\000";
  return CopyReset(scene, ours) &&
         RunOnHost(copy + HostName(scene.root + "\\old") + " " + HostName(to));
}
static bool LinkReset(Scene& scene, bool ours) { return OldFiles(scene, ours, "cp -al -T "); }
static bool ReplaceReset(Scene& scene, bool ours) { return OldFiles(scene, ours, "cp -a -T "); }

// The plain way: CopyFileA straight over each file.
static double OverwriteBare(Scene& scene) { return CopyAll(scene, BareCopy::kOverwrite); }

static std::string PerFile(Scene& scene, const Result& result) {
  return Format("ours %.3f ms per file, the baseline %.3f", Median(result.ours) / scene.files,
                Median(result.bare) / scene.files);
}

// Where ours is held to the overwrite, the same replacement bare in turn with the overwrite on
// the same old files (copied, so each replacement frees its old file): the platform's price.
static std::string ReplaceNote(Scene& scene, const Result& result) {
  std::vector<double> runs[2];  // the replacement's and the overwrite's, in the order ABBA ABBA
  for (int i = 0; result.figure->target > 1.05 && i < 8; ++i) {
    int side = (i + 1) / 2 % 2;
    double ms = ReplaceReset(scene, false) && Settle(scene)
                    ? (side ? OverwriteBare(scene) : ReplaceBare(scene)) : -1;
    if (ms > 0) runs[side].push_back(ms);
  }
  double ratio = runs[0].empty() || runs[1].empty() ? 0 : Median(runs[0]) / Median(runs[1]);
  return PerFile(scene, result) + (ratio ? Format("; in turn with the overwrite, the same "
                                                  "replacement bare took %.2fx", ratio) : "");
}

static std::string AtScaleNote(Scene& scene, const Result& result) {
  const Result* small = FindResult("copy-small");
  return PerFile(scene, result) + (small ? Format("; the ratio moved by %+.3f from 2,000 files",
                                                  Median(result.ratios) - Median(small->ratios))
                                         : "");
}

// The product's replacement, call by call: onto new names, then onto the same names existing.
static void DiagnoseReplace(Scene& scene) {
  std::string from = scene.sources[0], to = scene.destinations[0];
  std::vector<std::string> names = ListNames(from);  // listed once, outside the clock
  ClearDestinations(scene), MakeFolder(to);
  for (const char* onto : {"new", "existing"}) {
    double ms = TimeIt([&] {
      for (const std::string& name : names)
        CopyFileWhole((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), false);
      return true;
    });
    Say("  CopyFileWhole onto %s names: %.3f ms per file", onto, ms / scene.files);
  }
  Say("  RemovePartFolder: %.2f ms", TimeIt([&] { return RemovePartFolder(to.c_str()), true; }));
}

// Files of 512 bytes in folders of 1,000, all named by the log, on the disk before the first run.
static constexpr int kLoggedPerFolder = 1000;

// Laid out once in the suite, for every figure whose log names as many files.
static std::string Kept(const Scene& s) { return Format("%s\\log%d", benchWork.c_str(), s.files); }

static bool LogSetUp(Scene& scene) {
  BenchState().UseMedium(scene.medium);
  std::string installed = scene.root + "\\installed";
  TextCopy(installerState->destinationFolder, installed.c_str());
  for (int i = 0; i < scene.size; ++i) {
    if (i % kLoggedPerFolder == 0)
      scene.destinations.push_back(installed + Format("\\set%03d", i / kLoggedPerFolder));
    scene.paths.push_back(scene.destinations.back() +
                          Format("\\style%05d.fvh", i % kLoggedPerFolder));
    scene.logBytes += "*" + scene.paths.back() + "\r\n";
  }
  scene.files = scene.size;
  scene.runBytes = static_cast<uint64_t>(scene.size) * 512;
  if (GetFileAttributesA(Kept(scene).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  bool ok = MakeFolder(installed);
  for (const std::string& folder : scene.destinations)
    ok = ok && LayOutFiles(folder, "style", kLoggedPerFolder, 512, false);
  return ok && RunOnHost("mv " + HostName(installed) + " " + HostName(Kept(scene)) + " && sync");
}

// The set-up's files linked back under their names before every run (see the README, "Settling").
static bool LogReset(Scene& scene, bool) {
  return RunOnHost("cp -al -T " + HostName(Kept(scene)) + " " +
                   HostName(installerState->destinationFolder)) &&
         WriteBytes(scene.log, scene.logBytes);
}

static bool AllGone(const Scene& scene) {
  auto empty = [](const std::string& folder) { return ListNames(folder).empty(); };
  return std::all_of(scene.destinations.begin(), scene.destinations.end(), empty);
}

// With the log open as the worker leaves it when a copy fails.
static double RollbackOurs(Scene& scene) {
  ResetWorkerGlobals(), installLogFile = OpenInstallLog(scene.log.c_str());
  double ms = TimeIt([] { return installLogFile && UnwindInstaller("%s", "benchmark") == 1; });
  bool ended = installFailed.load() && workerDone.load(std::memory_order_acquire);
  ResetWorkerGlobals();
  return ended && AllGone(scene) ? ms : -1;
}

static double UninstallOurs(Scene& scene) {
  double ms = TimeIt(
      [&] { return ReplayLogFile(scene.log.c_str(), installerState->destinationFolder) == 1; });
  return AllGone(scene) ? ms : -1;
}

// What the replays do for each record: (with askFirst, ask what it is, then) delete it.
template <bool askFirst>
static double DeleteBare(Scene& scene) {
  return TimeIt([&] { return BareDeleteLoop(scene.paths, askFirst, scene.half) >= 0; });
}

// Our setup.exe /S and uninstall.exe /S against NSIS installers doing the same job from the same
// medium (bench/peers/peer.nsi, how: stored, zlib or copy), each into a fresh styles folder.
static bool PeerSetUp(Scene& s, uint64_t bytes, const char* how) {
  if (!CopyScene(s, 1, s.size, bytes, 1, how[0] == 'z') || !LayOutMedium(s.medium)) return false;
  return RunOnHost(Format("makensis -V1 -DHOW=%s -DSRC=%s -DOUT=%s -DDEST='%s' -DHOME='%s' %s "
                          ">/dev/null && sync", how, HostName(s.sources[0]).c_str(),
                          HostName(s.medium + "\\nsis.exe").c_str(), s.destinations[0].c_str(),
                          (s.root + "\\nsis").c_str(), BENCH_SOURCE "/peers/peer.nsi"));
}
static bool PeerStored(Scene& s) { return PeerSetUp(s, 64 << 10, "stored"); }
static bool PeerZlib(Scene& s) { return PeerSetUp(s, 64 << 10, "zlib"); }
static bool PeerCopy(Scene& s) { return PeerSetUp(s, 64 << 10, "copy"); }
static bool PeerLarge(Scene& s) { return PeerSetUp(s, 256ull << 20, "stored"); }
static bool PeerSmall(Scene& s) { return PeerSetUp(s, 200, "stored"); }

// Ours as a first install: without the package folder and entry a run before left.
static bool PeerReset(Scene& s, bool) {
  Discard(VantrelFolder()), ForgetPackages();
  return Discard(s.root + "\\nsis") && ClearDestinations(s);
}
double Installs(Scene& s, const char* exe) {
  DWORD code = 1;
  double ms = TimeProcess(s.medium + "\\" + exe, "/S", nullptr, &code);
  return code == 0 && ListNames(s.destinations[0]).size() == size_t(s.files) ? ms : -1;
}
static double PeerOurs(Scene& s) { return Installs(s, "setup.exe"); }
static double PeerBare(Scene& s) { return Installs(s, "nsis.exe"); }

// Each side's installer installs untimed; its uninstaller is timed to its exit. NSIS's runs in
// place with _?=; ours' script, which deletes the uninstaller and its folder after, is waited for.
static bool InstalledReset(Scene& s, bool ours) {
  return PeerReset(s, ours) && (ours ? PeerOurs(s) : PeerBare(s)) >= 0;
}
static double Uninstalls(Scene& s, const std::string& exe, const std::string& arguments) {
  DWORD code = 1;
  double ms = TimeProcess(exe, arguments.c_str(), nullptr, &code);
  for (int i = 0; i < 3000 && FolderExists(VantrelFolder()); ++i) Sleep(10);
  return code == 0 && ListNames(s.destinations[0]).empty() ? ms : -1;
}
static double UninstallsOurs(Scene& s) {
  return Uninstalls(s, VantrelFolder() + "\\Zentaro DuvuvUred - Disc 2\\uninstall.exe", "/S");
}
static double UninstallsBare(Scene& s) {
  return Uninstalls(s, s.root + "\\nsis\\uninstall.exe", "/S _?=" + s.root + "\\nsis");
}

const Figure kPassFigures[] = {
    {"count", "counting pass, 10,000 files", Goal::kRatio, 1.10, 10000, CountSetUp,
     ClearDestinations, CountOurs, CountBare, nullptr, 12},
    {"count-100k", "counting pass, %s files", Goal::kRatio, 1.10, 100000, CountSetUp,
     ClearDestinations, CountOurs, CountBare, nullptr, 2},
    {"copy-small", "copying pass, 2,000 files of 64 KiB", Goal::kRatio, 1.05, 2000, CopySmallSetUp,
     CopyReset, CopyOurs, CopyBare, PerFile, 24},
    {"copy-large", "copying pass, 4 files of 256 MiB", Goal::kRatio, 1.05, 4, CopyLargeSetUp,
     CopyReset, CopyOurs, CopyBare, nullptr, 24},
    {"copy-20k", "copying pass, %s files of 64 KiB into one folder", Goal::kRatio, 1.05, 20000,
     CopySmallSetUp, CopyReset, CopyOurs, CopyBare, AtScaleNote, 2, "ms", "copy-small"},
    {"copy-128", "copying pass, %s files into each of 128 installations", Goal::kRatio, 1.10,
     1000, CopyToManySetUp, CopyReset, CopyOurs, CopyBare, PerFile, 1},
    {"peer-stored", "setup.exe /S, 2,000 files of 64 KiB, against NSIS's File, stored",
     Goal::kRatio, 0.70, 2000, PeerStored, PeerReset, PeerOurs, PeerBare, nullptr, 6},
    {"peer-zlib", "setup.exe /S, 2,000 text files of 64 KiB, against NSIS's File, zlib",
     Goal::kRatio, 0.50, 2000, PeerZlib, PeerReset, PeerOurs, PeerBare, nullptr, 4},
    {"peer-copy", "setup.exe /S, 2,000 files of 64 KiB, against NSIS's CopyFiles",
     Goal::kRatio, 0.50, 2000, PeerCopy, PeerReset, PeerOurs, PeerBare, nullptr, 4},
    {"peer-large", "setup.exe /S, 4 files of 256 MiB, against NSIS's File, stored", Goal::kRatio,
     0.70, 4, PeerLarge, PeerReset, PeerOurs, PeerBare, nullptr, 4},
    {"peer-20k", "setup.exe /S, %s small files into one folder, against NSIS's File, stored",
     Goal::kRatio, 0.70, 20000, PeerSmall, PeerReset, PeerOurs, PeerBare, nullptr, 2},
    {"copy-existing", "copying onto 2,000 existing files, against the same replacement bare",
     Goal::kRatio, 1.05, 2000, ExistingSetUp, LinkReset, CopyOurs, ReplaceBare, ReplaceNote, 48,
     "ms", nullptr, DiagnoseReplace},
    {"copy-overwrite", "copying onto 2,000 existing files, against a bare CopyFileA overwrite",
     Goal::kRatio, 1.25, 2000, ExistingSetUp, ReplaceReset, CopyOurs, OverwriteBare, ReplaceNote,
     2},
    {"rollback", "rollback, log of 10,000 files", Goal::kRatio, 1.10, 10000, LogSetUp, LogReset,
     RollbackOurs, DeleteBare<true>, PerFile, 12},
    {"rollback-plain", "rollback, log of 10,000 files, against DeleteFileA alone", Goal::kRatio,
     1.40, 10000, LogSetUp, LogReset, RollbackOurs, DeleteBare<false>, PerFile, 4},
    {"rollback-100k", "rollback, log of %s files", Goal::kRatio, 1.10, 100000, LogSetUp, LogReset,
     RollbackOurs, DeleteBare<true>, PerFile, 1},
    {"uninstall", "uninstall run, log of 10,000 files", Goal::kRatio, 1.10, 10000, LogSetUp,
     LogReset, UninstallOurs, DeleteBare<true>, PerFile, 12},
    {"uninstall-100k", "uninstall run, log of %s files", Goal::kRatio, 1.10, 100000, LogSetUp,
     LogReset, UninstallOurs, DeleteBare<true>, PerFile, 1},
    {"peer-uninstall", "uninstall.exe /S, 2,000 files of 64 KiB, against NSIS's uninstaller",
     Goal::kRatio, 0.90, 2000, PeerStored, InstalledReset, UninstallsOurs, UninstallsBare, nullptr,
     6},
};
const size_t kPassFigureCount = sizeof kPassFigures / sizeof kPassFigures[0];
