// The programs and the wizard: setup.exe's start against a minimal window
// program's, `setup.exe /S` against the bare loops, the wizard's pass (run in
// this process, with setup.exe's resources linked in) against the same pass
// headless, and what a pass of 100,000 files does to objects and memory.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <functional>

#include "app/start_up.h"
#include "base/installer_state.h"
#include "base/text.h"
#include "bench/baselines/bare_passes.h"
#include "bench/pass_figures.h"
#include "discovery/installations.h"
#include "engine/worker.h"
#include "kit/canvas.h"
#include "kit/files.h"
#include "kit/medium.h"
#include "kit/processes.h"
#include "kit/wizard_run.h"
#include "pages/page_table.h"
#include "shell/installer_window.h"

static constexpr double kTimeoutMs = 600000;
// Under Wine a process ended a moment ago is still being taken down: a start
// within 50 ms of the previous end took about 40 ms longer, by an amount that
// changed with the load; after 100 ms or more the starts were as fast as after
// 800 ms. Every start waits this long after the previous end.
static constexpr DWORD kSettleAfterEndMs = 250;

static std::string MinimalWindow(const Scene& scene) { return scene.medium + "\\minimal_window.exe"; }

static bool ProgramSetUp(Scene& scene) {
  return LayOutMedium(scene.medium) &&
         CopyTo(ModuleFolder() + "\\minimal_window.exe", MinimalWindow(scene));
}

// Milliseconds from CreateProcess until a window of that class (its child of
// pageClass, if given) of the started process is visible and painted (its update
// region empty, which only a finished WM_PAINT makes so); -1 when none shows.
static double TimeStart(const std::string& exe, const char* topClass, const char* pageClass) {
  PROCESS_INFORMATION process;
  double start = NowMs(), elapsed = -1;
  if (!StartProcess(exe, "", "", &process)) return -1;
  while (elapsed < 0 && NowMs() - start < 20000 &&
         WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    HWND top = FindWindowA(topClass, nullptr);
    DWORD owner = 0;
    if (top) GetWindowThreadProcessId(top, &owner);
    HWND window = owner != process.dwProcessId ? nullptr
                  : pageClass ? FindWindowExA(top, nullptr, pageClass, nullptr)
                              : top;
    if (window && IsWindowVisible(window) && !GetUpdateRect(window, nullptr, FALSE))
      elapsed = NowMs() - start;
    else
      Sleep(1);
  }
  DWORD code;
  EndProcess(&process, 0, &code);
  Sleep(kSettleAfterEndMs);
  return elapsed;
}

static bool NothingToReset(Scene&, bool) { return true; }

static double StartOurs(Scene& scene) {
  return TimeStart(scene.medium + "\\setup.exe", "installWindowClass", "step1WindowClass");
}
static double StartBare(Scene& scene) {
  return TimeStart(MinimalWindow(scene), "minimalBaselineWindow", nullptr);
}

// --- setup.exe /S over 10,000 files ---------------------------------------------

// Two source folders that one installation takes: a whole run installs them
// into one folder, where under Wine every new name costs a search of the
// folder; 5,000 files keep a run to seconds. Its start reads 10,000.
static bool SilentSetUp(Scene& scene) {
  return CopyScene(scene, 2, 2500, 200, 1) && ProgramSetUp(scene);
}
static bool SilentStartSetUp(Scene& scene) {
  return CopyScene(scene, 2, 5000, 200, 1) && ProgramSetUp(scene);
}

static bool SilentReset(Scene& scene, bool) {
  ClearDestinations(scene);
  return MakeFolder(scene.bareDestination);
}

// Whether the folder holds an entry whose name does not begin with "."; until
// the folder exists a poll costs one attribute query only.
static bool HoldsAFile(const std::string& folder) {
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

// setup.exe /S from process start to its exit, or with toFirstCopy to the first
// file in the destination (polled, Sleep(1) between polls; the process is then ended).
static double RunSilent(Scene& scene, bool toFirstCopy) {
  PROCESS_INFORMATION process;
  double start = NowMs(), elapsed = -1;
  if (!StartProcess(scene.medium + "\\setup.exe", "/S", "", &process)) return -1;
  while (toFirstCopy && elapsed < 0 && NowMs() - start < kTimeoutMs &&
         WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    if (HoldsAFile(scene.destinations[0]))
      elapsed = NowMs() - start;
    else
      Sleep(1);
  }
  if (!toFirstCopy && WaitForSingleObject(process.hProcess, kTimeoutMs) == WAIT_OBJECT_0)
    elapsed = NowMs() - start;
  DWORD code = 1;
  bool byItself = EndProcess(&process, 0, &code);
  if (toFirstCopy) {
    Sleep(kSettleAfterEndMs);
    return elapsed;
  }
  size_t installed = ListNames(scene.destinations[0]).size();
  return byItself && code == 0 && installed == static_cast<size_t>(scene.files) ? elapsed : -1;
}

static double SilentOurs(Scene& scene) { return RunSilent(scene, false); }
static double SilentStartOurs(Scene& scene) { return RunSilent(scene, true); }

// The bare install: every file copied under its installed name.
static double SilentBare(Scene& scene) {
  return TimeIt([&] {
    int copied = 0;
    for (const std::string& source : scene.sources)
      copied += BareCopyLoop(source.c_str(), scene.bareDestination.c_str(), BareCopy::kNew, true);
    return copied == scene.files;
  });
}

// A bare window's start, then a bare counting loop over the same files: nothing
// may be copied before the counting pass has been done and the space checked.
static double SilentStartBare(Scene& scene) {
  double window = StartBare(scene);
  uint64_t bytes = 0;
  double listing = TimeIt([&] {
    int seen = 0;
    for (const std::string& source : scene.sources) seen += BareSizedListing(source.c_str(), &bytes);
    return seen == scene.files;
  });
  scene.bareExtra.push_back(listing);
  return window < 0 || listing < 0 ? -1 : window + listing;
}

static std::string SilentStartNote(const Scene& scene, const Result& result) {
  return Format("the baseline's window start %.0f ms and its counting loop %.0f ms (medians)",
                Median(result.bare) - Median(scene.bareExtra), Median(scene.bareExtra));
}

// --- the wizard in this process -------------------------------------------------

// Start-up as setup.exe does it; the welcome page is shown.
static bool StartWizard() {
  static bool tried = false;
  if (tried) return installerWindow != nullptr;
  tried = true;
  TextCopy(installerState->volumeName, "Disc 2");  // as the medium's setup.vsf names it
  InitControlLibraries();
  BenchState().StartUi();
  return CreateInstallerWindow(&wizardPages) == 1;
}

static double ThreadCpuMs() {
  FILETIME created, ended, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
  auto ticks = [](const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// The program's own loop until done() holds; each() after every message.
static bool RunLoopUntil(const std::function<bool()>& done, const std::function<void()>& each) {
  double start = NowMs();
  MSG msg;
  while (!done()) {
    if (NowMs() - start > kTimeoutMs || GetMessageA(&msg, nullptr, 0, 0) <= 0) return false;
    if (msg.hwnd == installerWindow) TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (each) each();
  }
  return true;
}

// The copying pass through the installing page, from the page switch until the
// page has gone on; the UI thread's share of a core meanwhile in *cpuShare.
static double TimeWizardPass(const std::function<void()>& each, double* cpuShare) {
  double cpu = ThreadCpuMs(), start = NowMs();
  ShowPage(kPageInstalling);
  bool ended = RunLoopUntil([] { return CurrentPageNumber() != kPageInstalling; }, each);
  double elapsed = NowMs() - start;
  if (cpuShare) *cpuShare = 100 * (ThreadCpuMs() - cpu) / elapsed;
  return ended && CurrentPageNumber() == kPageComplete && !installFailed.load() ? elapsed : -1;
}

static bool WizardSetUp(Scene& scene) {
  return CopyScene(scene, 1, 2000, 64 << 10, 1) && StartWizard();
}
static bool WizardReset(Scene& scene, bool) { return CopyReset(scene, true); }
static double WizardOurs(Scene&) { return TimeWizardPass(nullptr, nullptr); }
static double WizardBare(Scene&) { return TimePass(false); }

static double UiShareOurs(Scene&) {
  double share = 0;
  return TimeWizardPass(nullptr, &share) < 0 ? -1 : share;
}

// The platform's own repaint cycle: a plain window over the page whose 10 ms
// timer invalidates the page's band and whose paint only begins and ends.
static LRESULT CALLBACK RepaintFloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    RECT band = {0, 62, 500, 220};
    InvalidateRect(window, &band, FALSE);
    return 0;
  }
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
  return 0;
}

// The UI thread's share while that cycle runs beside the pass headless.
static double UiShareBare(Scene&) {
  RegisterTestClass("benchRepaintFloor", RepaintFloorProc);
  HWND window = CreateWindowExA(0, "benchRepaintFloor", "", WS_CHILD | WS_VISIBLE, 0, 0, 500, 300,
                                installerWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window || !SetTimer(window, 1, 10, nullptr) || !StartCopyingPass()) return -1;
  double cpu = ThreadCpuMs(), start = NowMs();
  bool done = RunLoopUntil([] { return workerDone.load() == 1; }, nullptr);
  double share = 100 * (ThreadCpuMs() - cpu) / (NowMs() - start);
  DestroyWindow(window);
  return done && !installFailed.load() ? share : -1;
}

// --- objects and memory at 1,000 and 100,000 files ----------------------------------

// A 1,000-file medium: ours copies it into 100 installations (100,000 files),
// the baseline into one (1,000 files).
static bool ScaleSetUp(Scene& scene) { return CopyScene(scene, 1, 1000, 200, 1); }

static bool ObjectsReset(Scene& scene, bool ours) {
  ClearDestinations(scene);
  if (!RegisterHosts(scene, ours ? 100 : 1)) return false;
  scene.files = ours ? 100000 : 1000;
  return TimePass(true) >= 0 && installerState->fileCount == scene.files;
}

static BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
  ++*reinterpret_cast<DWORD*>(count);
  EnumChildWindows(window, CountWindow, count);
  return TRUE;
}

// USER objects: GetGuiResources where it counts them; else (Wine answers 0) the
// windows of this thread, which are the USER objects the pages make.
static DWORD UserObjects() {
  DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (count) return count;
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The most GDI objects seen at a tenth, half and nine tenths of the wizard's
// pass (USER objects to the extras).
static double ObjectsSide(Scene& scene, std::vector<double>* users) {
  if (!StartWizard()) return -1;
  DWORD gdi = 0, user = 0;
  int next = 1;
  auto sample = [&] {
    if (next > 9 || itemCount.load() < scene.files * next / 10) return;
    gdi = std::max(gdi, GdiObjectMeasure());
    user = std::max(user, UserObjects());
    next += 4;
  };
  if (TimeWizardPass(sample, nullptr) < 0 || next < 9) return -1;
  users->push_back(user);
  return gdi;
}
static double ObjectsOurs(Scene& scene) { return ObjectsSide(scene, &scene.oursExtra); }
static double ObjectsBare(Scene& scene) { return ObjectsSide(scene, &scene.bareExtra); }

static std::string ObjectsNote(const Scene& scene, const Result&) {
  return Format("USER objects %.0f at 100,000 files, %.0f at 1,000 (%s)", Median(scene.oursExtra),
                Median(scene.bareExtra),
                GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)
                    ? "GetGuiResources"
                    : "GetGuiResources answers 0 here: GDI is the high-water mark of the "
                      "handle table less a batch of fresh brushes, USER the thread's windows");
}

// The private commit of a process and its peak (Wine leaves PrivateUsage at 0).
static SIZE_T PrivateBytes(HANDLE process, SIZE_T* peak) {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  if (peak) *peak = counters.PeakPagefileUsage;
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

static bool MemoryReset(Scene& scene, bool ours) {
  ClearDestinations(scene);
  scene.files = ours ? 100000 : 1000;
  return RegisterHosts(scene, ours ? 100 : 1) && LayOutMedium(scene.medium);
}

// The peak private memory of a real setup.exe driven through its pages and a
// whole copying pass, in MiB.
static double MemorySide(Scene& scene) {
  WizardRun run(scene.medium + "\\setup.exe");
  HWND page = run.WaitPage("step1WindowClass", 20000);
  bool ok = page && run.Click(page, "Next") && (page = run.WaitPage("step2WindowClass", 20000)) &&
            run.Click(page, "I Agree") && (page = run.WaitPage("step6WindowClass", kTimeoutMs)) &&
            run.Click(page, "Install Now") && run.WaitPage("step8WindowClass", kTimeoutMs);
  SIZE_T peak = 0;
  PrivateBytes(run.process(), &peak);
  return ok && ListNames(scene.destinations.back()).size() == 1000 ? peak / 1048576.0 : -1;
}

const Figure kWindowFigures[] = {
    {"startup", "start-up: process start to the welcome page painted", Goal::kRatio, 1.30, "ms",
     ProgramSetUp, NothingToReset, StartOurs, StartBare, nullptr, 30, nullptr, nullptr},
    {"silent", "setup.exe /S, 5,000 files: process start to exit, against the bare install",
     Goal::kRatio, 1.05, "ms", SilentSetUp, SilentReset, SilentOurs, SilentBare, nullptr, 0,
     nullptr, nullptr},
    {"silent-start",
     "setup.exe /S, 10,000 files: process start to the first copy, against a bare window's "
     "start and counting loop",
     Goal::kRatio, 1.30, "ms", SilentStartSetUp, SilentReset, SilentStartOurs, SilentStartBare,
     SilentStartNote, 0, nullptr, nullptr},
    {"wizard", "wizard's copying pass, 2,000 files of 64 KiB, against the same pass headless",
     Goal::kRatio, 1.05, "ms", WizardSetUp, WizardReset, WizardOurs, WizardBare, nullptr, 0,
     nullptr, nullptr},
    {"ui-cpu",
     "UI thread's share of a core during the wizard's pass (baseline: a bare 10 ms repaint)",
     Goal::kOurs, 5, "%", WizardSetUp, WizardReset, UiShareOurs, UiShareBare, nullptr, 0, nullptr,
     nullptr},
    {"objects", "GDI objects during the wizard's pass: 100,000 files against 1,000",
     Goal::kNoGrowth, 0, "", ScaleSetUp, ObjectsReset, ObjectsOurs, ObjectsBare, ObjectsNote, 1,
     nullptr, nullptr},
    {"memory", "peak private memory of setup.exe: a pass of 100,000 files against 1,000",
     Goal::kNoGrowth, 0, "MiB", ScaleSetUp, MemoryReset, MemorySide, MemorySide, nullptr, 1,
     nullptr, nullptr},
};
const size_t kWindowFigureCount = sizeof kWindowFigures / sizeof kWindowFigures[0];
