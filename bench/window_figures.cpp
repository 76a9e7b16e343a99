// The programs and the wizard (run in this process, with setup.exe's resources linked in).
#include <windows.h>

#include <psapi.h>  // after windows.h, which it needs

#include <algorithm>
#include <functional>

#include "app/start_up.h"
#include "base/installer_state.h"
#include "base/text.h"
#include "base/texts.h"
#include "bench/bench.h"
#include "engine/worker.h"
#include "kit/canvas.h"
#include "kit/files.h"
#include "kit/medium.h"
#include "kit/processes.h"
#include "kit/wizard_run.h"
#include "pages/page_table.h"
#include "shell/installer_window.h"

static bool ProgramSetUp(Scene& scene) {
  return LayOutMedium(scene.medium) &&
         CopyTo(ModuleFolder() + "\\minimal_window.exe", scene.medium + "\\minimal_window.exe");
}

// Whether the process's window of that class (or its pageClass child) is visible and painted.
static bool Painted(DWORD processId, const char* topClass, const char* pageClass) {
  HWND top = FindWindowA(topClass, nullptr), window = nullptr;
  DWORD owner = 0;
  if (top && GetWindowThreadProcessId(top, &owner) && owner == processId)
    window = pageClass ? FindWindowExA(top, nullptr, pageClass, nullptr) : top;
  return window && IsWindowVisible(window) && !GetUpdateRect(window, nullptr, FALSE);
}

static double StartOurs(Scene& scene) {
  return TimeProcess(scene.medium + "\\setup.exe", "", [](DWORD id) {
    return Painted(id, "installWindowClass", "step1WindowClass");
  });
}
static double StartBare(Scene& scene) {
  return TimeProcess(scene.medium + "\\minimal_window.exe", "",
                     [](DWORD id) { return Painted(id, "minimalBaselineWindow", nullptr); });
}

// Into one folder, where under Wine every new name costs a search of it: 5,000 files, seconds.
static bool SilentSetUp(Scene& s) { return CopyScene(s, 2, s.size / 2, 200, 1) && ProgramSetUp(s); }
static double SilentOurs(Scene& scene) { return Installs(scene, "setup.exe"); }

// To the first file in the destination.
static double SilentStartOurs(Scene& scene) {
  return TimeProcess(scene.medium + "\\setup.exe", "/S",
                     [&](DWORD) { return !ListNames(scene.destinations[0]).empty(); });
}

// A bare window's start, then a bare counting loop (nothing is copied before the space check).
static double SilentStartBare(Scene& scene) {
  double window = StartBare(scene), listing = BareCount(scene, false);
  scene.bareExtra.push_back(listing);
  return window < 0 || listing < 0 ? -1 : window + listing;
}

// The same, then every file copied under its installed name.
static double SilentBare(Scene& scene) {
  double start = SilentStartBare(scene), copy = CopyBare(scene);
  return start < 0 || copy < 0 ? -1 : start + copy;
}

static std::string SilentStartNote(Scene& scene, const Result& result) {
  return Format("the baseline's window start %.0f ms and its counting loop %.0f ms (medians)",
                Median(result.bare) - Median(scene.bareExtra), Median(scene.bareExtra));
}

// Start-up as setup.exe does it; the welcome page is shown.
static bool StartWizard() {
  if (installerWindow) return true;
  TextCopy(installerState->volumeName, "Disc 2");  // as the medium's setup.vsf names it
  InitControlLibraries();
  BenchState().StartUi();
  return CreateInstallerWindow(&wizardPages) == 1;
}

static double ThreadCpuMs() {  // kernel and user time
  FILETIME t[4];
  GetThreadTimes(GetCurrentThread(), &t[0], &t[1], &t[2], &t[3]);
  return (double(t[2].dwHighDateTime + t[3].dwHighDateTime) * 4294967296.0 + t[2].dwLowDateTime +
          t[3].dwLowDateTime) / 10000.0;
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

// The copying pass through the installing page; the UI thread's share of a core in *cpuShare.
static double TimeWizardPass(const std::function<void()>& each, double* cpuShare) {
  double cpu = ThreadCpuMs(), start = NowMs();
  ShowPage(kPageInstalling);
  bool ended = RunLoopUntil([] { return CurrentPageNumber() != kPageInstalling; }, each);
  double elapsed = NowMs() - start;
  if (cpuShare) *cpuShare = 100 * (ThreadCpuMs() - cpu) / elapsed;
  return ended && CurrentPageNumber() == kPageComplete && !installFailed.load() ? elapsed : -1;
}

static bool WizardSetUp(Scene& s) { return CopyScene(s, 1, s.size, 64 << 10, 1) && StartWizard(); }
static bool WizardReset(Scene& scene, bool) { return CopyReset(scene, true); }
static double WizardOurs(Scene&) { return TimeWizardPass(nullptr, nullptr); }
static double WizardBare(Scene&) { return TimePass(false); }

static double UiShareOurs(Scene&) {
  double share = 0;
  return TimeWizardPass(nullptr, &share) < 0 ? -1 : share;
}

// The page's two lines drawn bare through the window's DC at a 10 ms timer, each over its fill.
static LRESULT CALLBACK BareTickProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER) return DefWindowProcA(window, message, wParam, lParam);
  const int item = itemCount.load(), count = std::max(installerState->fileCount, 1);
  char text[2][kStatusTextSize];
  CopyStatusText(text[0], sizeof text[0]);
  snprintf(text[1], sizeof text[1], kTextCounterLine, item, count, 100 * item / count);
  RECT lines[] = {{80, 100, 500, 130}, {80, 160, 500, 180}};
  HDC dc = GetDC(window);
  HGDIOBJ font = SelectObject(dc, installerState->textFont);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  for (int k = 0; k < 2; ++k)
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &lines[k], "", 0, nullptr),
        DrawTextA(dc, text[k], -1, &lines[k], DT_NOPREFIX);
  SelectObject(dc, font);
  return ReleaseDC(window, dc), 0;
}

// The UI thread's share while those lines are drawn beside the pass headless.
static double UiShareBare(Scene&) {
  RegisterTestClass("benchBareTick", BareTickProc);
  HWND window = CreateWindowExA(0, "benchBareTick", "", WS_CHILD | WS_VISIBLE, 0, 0, 500, 300,
                                installerWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window || !SetTimer(window, 1, 10, nullptr) || !StartCopyingPass()) return -1;
  double cpu = ThreadCpuMs(), start = NowMs();
  bool done = RunLoopUntil([] { return workerDone.load() == 1; }, nullptr);
  double share = 100 * (ThreadCpuMs() - cpu) / (NowMs() - start);
  DestroyWindow(window);
  return done && !installFailed.load() ? share : -1;
}

// A 1,000-file medium: ours into 100 installations (100,000 files), the baseline into one.
static bool ScaleSetUp(Scene& scene) { return CopyScene(scene, 1, 1000, 200, 1); }

static bool ObjectsReset(Scene& scene, bool ours) {
  ClearDestinations(scene);
  if (!RegisterHosts(scene, ours ? scene.size / 1000 : 1)) return false;
  scene.files = ours ? scene.size : 1000;
  return TimePass(true) >= 0 && installerState->fileCount == scene.files;
}

// USER objects; where GetGuiResources answers 0 (Wine), the wizard's windows.
static DWORD UserObjects() {
  DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  WNDENUMPROC countOne = [](HWND, LPARAM n) { return ++*reinterpret_cast<DWORD*>(n), TRUE; };
  if (!count) EnumChildWindows(installerWindow, countOne, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The most GDI objects seen at a tenth, half and nine tenths of a pass; the USER objects to users.
static double ObjectsPass(Scene& scene, std::vector<double>& users) {
  DWORD gdi = 0, user = 0;
  int next = 1;
  auto sample = [&] {
    if (next > 9 || itemCount.load() < scene.files * next / 10) return;
    gdi = std::max(gdi, GdiObjectMeasure()), user = std::max(user, UserObjects()), next += 4;
  };
  bool ok = StartWizard() && TimeWizardPass(sample, nullptr) >= 0 && next > 9;
  return ok ? (users.push_back(user), double(gdi)) : -1;
}
static double ObjectsOurs(Scene& scene) { return ObjectsPass(scene, scene.oursExtra); }
// Wine's caches leave the same 1,000-file pass at 152 to 157 objects: the most of five spans that.
static std::vector<double> smallPeaks;
static double ObjectsBare(Scene& scene) {
  for (int pass = 0; pass < 5; ++pass) {
    smallPeaks.push_back(ObjectsPass(scene, scene.bareExtra));
    if (smallPeaks.back() < 0 || (pass < 4 && !ObjectsReset(scene, false))) return -1;
  }
  return *std::max_element(smallPeaks.end() - 5, smallPeaks.end());
}

static std::string ObjectsNote(Scene& scene, const Result&) {
  auto range = std::minmax_element(smallPeaks.begin(), smallPeaks.end());
  return Format("the 1,000-file passes' GDI %.0f to %.0f; USER objects %.0f against %.0f (under "
                "Wine GDI is the handle table's high-water mark less fresh brushes, USER the "
                "wizard's windows)", *range.first, *range.second, Median(scene.oursExtra),
                Median(scene.bareExtra));
}

static bool MemoryReset(Scene& scene, bool ours) {
  ClearDestinations(scene);
  scene.files = ours ? scene.size : 1000;
  return RegisterHosts(scene, ours ? scene.size / 1000 : 1) && LayOutMedium(scene.medium);
}

// The peak private memory (KiB) of a setup.exe driven through a pass (64 allowed: see the README).
static double MemorySide(Scene& scene) {
  WizardRun run(scene.medium + "\\setup.exe");
  HWND page = run.WaitPage("step1WindowClass", 20000);
  bool ok = page && run.Click(page, "Next") && (page = run.WaitPage("step2WindowClass", 20000)) &&
            run.Click(page, "I Agree") && (page = run.WaitPage("step6WindowClass", kTimeoutMs)) &&
            run.Click(page, "Install Now") && run.WaitPage("step8WindowClass", kTimeoutMs);
  PROCESS_MEMORY_COUNTERS counters = {sizeof counters};  // the peak private commit
  ok = ok && GetProcessMemoryInfo(run.process(), &counters, sizeof counters) &&
       ListNames(scene.destinations.back()).size() == 1000;
  return ok ? counters.PeakPagefileUsage / 1024.0 : -1;
}

const Figure kWindowFigures[] = {
    {"startup", "start-up: process start to the welcome page painted", Goal::kRatio, 1.30, 0,
     ProgramSetUp, nullptr, StartOurs, StartBare, nullptr, 30},
    {"silent", "setup.exe /S, 5,000 files: start to exit, against a bare start, count and copy",
     Goal::kRatio, 1.05, 5000, SilentSetUp, ClearDestinations, SilentOurs, SilentBare, nullptr, 8},
    {"silent-start",
     "setup.exe /S, 10,000 files: start to the first copy, against a bare start and count",
     Goal::kRatio, 1.30, 10000, SilentSetUp, ClearDestinations, SilentStartOurs, SilentStartBare,
     SilentStartNote, 4},
    {"wizard", "wizard's copying pass, 2,000 files of 64 KiB, against the same pass headless",
     Goal::kRatio, 1.05, 2000, WizardSetUp, WizardReset, WizardOurs, WizardBare, nullptr, 24},
    {"ui-cpu", "UI thread's share of a core in the wizard's pass (baseline: its lines drawn bare)",
     Goal::kOurs, 5, 2000, WizardSetUp, WizardReset, UiShareOurs, UiShareBare, nullptr, 2, "%"},
    {"objects", "GDI objects in the wizard's pass: %s files against five of 1,000",
     Goal::kNoGrowth, 0, 100000, ScaleSetUp, ObjectsReset, ObjectsOurs, ObjectsBare, ObjectsNote,
     1, ""},
    {"memory", "peak private memory of setup.exe: a pass of %s files against 1,000",
     Goal::kNoGrowth, 64, 100000, ScaleSetUp, MemoryReset, MemorySide, MemorySide, nullptr, 1,
     "KiB"},
};
const size_t kWindowFigureCount = sizeof kWindowFigures / sizeof kWindowFigures[0];
