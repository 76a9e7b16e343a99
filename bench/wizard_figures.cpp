// The wizard's own cost: the copying pass with the installing page repainting
// every 10 ms against the same pass headless, the UI thread's CPU meanwhile, and
// what a 10,000-file pass does to memory and to GDI and USER objects.
//
// The first figures run the wizard inside the suite (the same code as
// setup.exe, with its resources linked in), so that the pass can be timed and
// the UI thread's times read. Memory is read from a real setup.exe driven
// through its pages.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/entry.h"
#include "app/start_up.h"
#include "base/installer_state.h"
#include "base/text.h"
#include "bench/bench_support.h"
#include "bench/figures.h"
#include "bench/pass_support.h"
#include "bench/settling.h"
#include "discovery/installations.h"
#include "engine/worker.h"
#include "kit/canvas.h"
#include "kit/files.h"
#include "kit/hosts.h"
#include "kit/medium.h"
#include "kit/state.h"
#include "kit/wizard_run.h"
#include "pages/page_table.h"
#include "shell/installer_window.h"

namespace {

constexpr int kWizardFiles = 2000;
constexpr uint64_t kWizardFileBytes = 64 * 1024;
constexpr int kManyFilesPerFolder = 5000;  // 10,000 in the two source folders
constexpr double kPassTimeoutMs = 300000;

// Start-up as setup.exe does it, in this process; the welcome page is shown.
bool StartWizard() {
  static bool tried = false;
  if (tried) return installerWindow != nullptr;
  tried = true;
  TextCopy(installerState->volumeName, "Disc 2");  // as the medium's setup.vsf names it
  InitControlLibraries();
  BenchState().StartUi();
  return CreateInstallerWindow(&wizardPages) == 1;
}

// The program's own loop (each message handled as RunMessageLoop does), until
// done() holds after a message; each() runs after every message. The installing
// page's 10 ms timer keeps messages coming.
bool RunLoopUntil(const std::function<bool()>& done, const std::function<void()>& each) {
  double start = NowMs();
  MSG msg;
  while (!done()) {
    if (NowMs() - start > kPassTimeoutMs) return false;
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) return false;
    if (IsQuitChord(msg, (GetKeyState(VK_MENU) & 0x8000) != 0)) return false;
    if (msg.hwnd == installerWindow) TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (each) each();
  }
  return true;
}

// Handles what is waiting (a page's first paint) and returns.
void DrainMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// One copying pass through the installing page: from the page switch until the
// page has gone on to the next. Negative when the pass did not end on the
// complete page.
double TimeWizardPass(const std::function<void()>& each, double* uiCpuMs) {
  FILETIME created, ended, kernelBefore, userBefore, kernelAfter, userAfter;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernelBefore, &userBefore);
  double start = NowMs();
  ShowPage(kPageInstalling);
  InstallerWindowInfo* info = InstallerInfo();
  if (!info || !info->currentPage) {
    Say("  there is no installing page");
    return -1;
  }
  bool ended_ = RunLoopUntil([] { return CurrentPageNumber() != kPageInstalling; }, each);
  double elapsed = NowMs() - start;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernelAfter, &userAfter);
  auto ticks = [](const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  if (uiCpuMs)
    *uiCpuMs = static_cast<double>(ticks(kernelAfter) - ticks(kernelBefore) + ticks(userAfter) -
                                   ticks(userBefore)) / 10000.0;
  if (!ended_ || CurrentPageNumber() != kPageComplete || installFailed.load()) {
    Say("  the wizard's pass ended on page %d: %s", CurrentPageNumber(), failureMessage);
    return -1;
  }
  return elapsed;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM param) {
  ++*reinterpret_cast<DWORD*>(param);
  EnumChildWindows(window, CountWindow, param);
  return TRUE;
}

// USER objects: GetGuiResources where it counts; else the windows of this
// thread, which are the USER objects the pages make.
DWORD UserObjects(bool* counted) {
  DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  *counted = count != 0;
  if (count) return count;
  DWORD windows = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::string Mib(double bytes) {
  char text[32];
  snprintf(text, sizeof text, "%.2f MiB", bytes / (1024.0 * 1024.0));
  return text;
}

// The bare platform's repaint cycle: a plain window over the page whose 10 ms
// timer invalidates the same band and whose paint only begins and ends.
LRESULT CALLBACK RepaintFloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      RECT client;
      GetClientRect(window, &client);
      RECT band = {client.left, 62, client.right, 220};
      InvalidateRect(window, &band, FALSE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The UI thread's CPU share, in percent, while that cycle runs beside the same
// pass headless; negative when the pass failed.
double RepaintFloorShare() {
  RegisterTestClass("benchRepaintFloor", RepaintFloorProc);
  RECT client;
  GetClientRect(installerWindow, &client);
  HWND window = CreateWindowExA(0, "benchRepaintFloor", "", WS_CHILD | WS_VISIBLE, 0, 0,
                                client.right, client.bottom, installerWindow, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) return -1;
  SetTimer(window, 1, 10, nullptr);
  DrainMessages();
  FILETIME created, ended, kernelBefore, userBefore, kernelAfter, userAfter;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernelBefore, &userBefore);
  double start = NowMs();
  StartCopyingPass();
  bool done = RunLoopUntil([] { return workerDone.load(std::memory_order_acquire) == 1; }, nullptr);
  double elapsed = NowMs() - start;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernelAfter, &userAfter);
  KillTimer(window, 1);
  DestroyWindow(window);
  if (!done || installFailed.load() || elapsed <= 0) return -1;
  auto ticks = [](const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  double cpuMs = static_cast<double>(ticks(kernelAfter) - ticks(kernelBefore) + ticks(userAfter) -
                                     ticks(userBefore)) / 10000.0;
  return 100.0 * cpuMs / elapsed;
}

}  // namespace

void FigureWizardPass(const BenchSettings& settings) {
  const char* figure = "wizard's copying pass (installing page repainting every 10 ms) vs headless";
  const char* cpuFigure = "UI thread CPU while the installing page repaints, per second of pass";
  Say("%s: preparing", figure);
  std::string root = settings.work + "\\wizard";
  std::string medium = root + "\\medium";
  std::string host = root + "\\Studio";
  bool ready = BeginFigure(root) &&
               MakeSampleSource(medium + "\\styles_studio", "style", kWizardFiles,
                                kWizardFileBytes, false) &&
               FlushFiles(medium + "\\styles_studio") &&
               !AddHost(host, kSkuStudio, 2500).empty() && UseMedium(medium) && StartWizard();
  if (!ready) {
    EmitRow(PlainRow(figure, "could not prepare the medium or the wizard", "", "", "<= 1.05",
                     "n/a"));
    EndFigure(root);
    return;
  }
  std::string destination = host + "\\styles";
  std::string log = medium + "\\install.log";
  std::vector<double> shares;
  // Each run copies into a fresh folder, settled first as the copying figures are.
  const uint64_t runBytes = kWizardFiles * kWizardFileBytes + (64ull << 20);

  auto wizard = [&]() -> double {
    RemoveTree(destination);
    DeleteFileA(log.c_str());
    if (!SettleBeforeRun(root, runBytes)) return -1;
    double cpuMs = 0;
    double ms = TimeWizardPass(nullptr, &cpuMs);
    if (ms > 0) shares.push_back(100.0 * cpuMs / ms);
    if (ms >= 0 && itemCount.load() != kWizardFiles) return -1;
    RemoveTree(destination);
    return ms;
  };
  auto headless = [&]() -> double {
    RemoveTree(destination);
    DeleteFileA(log.c_str());
    if (!SettleBeforeRun(root, runBytes)) return -1;
    double ms = TimePass(false);
    if (ms >= 0 && itemCount.load() != kWizardFiles) return -1;
    RemoveTree(destination);
    return ms;
  };
  Say("%s: running", figure);
  PairedRuns runs;
  if (!RunPairs(settings.runs, wizard, headless, &runs)) {
    EmitRow(PlainRow(figure, "a run failed", "", "", "<= 1.05", "n/a"));
    EmitRow(PlainRow(cpuFigure, "a run failed", "none", "-", "<= 5 %", "n/a"));
  } else {
    EmitRow(RatioRow(figure, runs, 1.05));
    shares.erase(shares.begin());  // the warm-up
    // Not a target, but it tells how much of the share is the platform's own
    // repaint cycle: the same timer, band and (empty) paint beside the same pass.
    std::vector<double> floor;
    for (int i = 0; i < settings.runs; ++i) {
      RemoveTree(destination);
      DeleteFileA(log.c_str());
      if (!SettleBeforeRun(root, runBytes)) break;
      double share = RepaintFloorShare();
      if (share < 0) break;
      floor.push_back(share);
    }
    RemoveTree(destination);
    std::string floorText = floor.size() == static_cast<size_t>(settings.runs)
                                ? "bare repaint cycle: " + Spread(floor, 2) + " %"
                                : "none";
    std::vector<double> ratios;
    for (size_t i = 0; i < shares.size() && i < floor.size(); ++i)
      ratios.push_back(floor[i] > 0 ? shares[i] / floor[i] : 0);
    EmitRow(PlainRow(cpuFigure, Spread(shares, 2) + " %", floorText,
                     ratios.empty() ? "-" : Spread(ratios, 3), "<= 5 %",
                     Median(shares) <= 5.0 ? "yes" : "no"));
  }
  EndFigure(root);
}

// GDI and USER objects of the wizard during a 10,000-file pass, in this process.
static void ObjectCounts(const std::string& medium, const std::string& destination) {
  const char* figure = "GDI and USER objects during a 10,000-file copying pass";
  const char* target = "no growth with the number of files";
  if (!UseMedium(medium) || !StartWizard()) {
    EmitRow(PlainRow(figure, "could not start the wizard", "", "", target, "n/a"));
    return;
  }
  RemoveTree(destination);
  DeleteFileA((medium + "\\install.log").c_str());
  // The welcome page again, as at start-up.
  ShowPage(kPageWelcome);
  DrainMessages();
  bool gdiCounted = false, userCounted = false;
  DWORD welcomeGdi = GdiObjectMeasure(&gdiCounted), welcomeUser = UserObjects(&userCounted);

  const int total = 2 * kManyFilesPerFolder;
  DWORD earlyGdi = 0, earlyUser = 0, lateGdi = 0, lateUser = 0;
  auto sample = [&]() {
    int done = itemCount.load();
    if (!earlyGdi && done >= total / 10 && CurrentPageNumber() == kPageInstalling) {
      earlyGdi = GdiObjectMeasure(&gdiCounted);
      earlyUser = UserObjects(&userCounted);
    } else if (!lateGdi && done >= total * 9 / 10 && CurrentPageNumber() == kPageInstalling) {
      lateGdi = GdiObjectMeasure(&gdiCounted);
      lateUser = UserObjects(&userCounted);
    }
  };
  Say("%s: running", figure);
  double ms = TimeWizardPass(sample, nullptr);
  if (ms < 0 || !earlyGdi || !lateGdi) {
    EmitRow(PlainRow(figure, "the pass failed or ended before it was sampled", "", "", target,
                     "n/a"));
    return;
  }
  char ours[160], baseline[96];
  snprintf(ours, sizeof ours, "GDI %lu at 1,000 files, %lu at 9,000; USER %lu, %lu",
           earlyGdi, lateGdi, earlyUser, lateUser);
  snprintf(baseline, sizeof baseline, "welcome page: GDI %lu, USER %lu", welcomeGdi,
           welcomeUser);
  EmitRow(PlainRow(figure, ours, baseline, "-", target,
                   lateGdi <= earlyGdi && lateUser <= earlyUser ? "yes" : "no"));
  if (!gdiCounted)
    EmitRow("note: GetGuiResources answers 0 under Wine: GDI is the high-water mark of the GDI "
            "handle table that 4,000 fresh brushes reach, less those 4,000, in the suite's own "
            "process running the same wizard code (it grows only while objects stay undeleted).");
  if (!userCounted)
    EmitRow("note: USER objects cannot be had under Wine (GetGuiResources answers 0): the "
            "windows of the wizard's thread are counted instead.");
}

namespace {

SIZE_T PrivateBytes(HANDLE process, SIZE_T* peak) {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return 0;
  // PagefileUsage is the private commit charge; Wine leaves PrivateUsage at 0.
  if (peak) *peak = counters.PeakPagefileUsage;
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace

// Private memory of a real setup.exe: at the welcome page, then sampled every
// 10 ms through a 10,000-file copying pass.
static void SetupMemory(const std::string& medium, const std::string& destination) {
  const char* figure = "peak private memory of setup.exe during a 10,000-file copying pass";
  const char* target = "no growth with the number of files";
  std::string setup = medium + "\\setup.exe";
  RemoveTree(destination);
  DeleteFileA((medium + "\\install.log").c_str());
  if (!LayOutMedium(medium)) {
    EmitRow(PlainRow(figure, "could not prepare the medium", "", "", target, "n/a"));
    return;
  }
  WizardRun run(setup);
  if (!run.started()) {
    EmitRow(PlainRow(figure, "could not start setup.exe", "", "", target, "n/a"));
    return;
  }
  Say("%s: running", figure);
  std::vector<std::pair<double, SIZE_T>> samples;
  const char* failure = nullptr;
  SIZE_T welcome = 0, peak = 0;
  double passStart = 0, passEnd = 0;
  HWND page = run.WaitPage("step1WindowClass", 20000);
  if (!page) failure = "no welcome page";
  if (!failure) {
    Sleep(300);  // settled after the first paint
    welcome = PrivateBytes(run.process(), nullptr);
    if (!run.Click(page, "Next")) failure = "no Next on the welcome page";
  }
  if (!failure && !((page = run.WaitPage("step2WindowClass", 20000)) && run.Click(page, "I Agree")))
    failure = "no I Agree on the terms page";
  if (!failure && !((page = run.WaitPage("step6WindowClass", 120000)) &&
                    run.Click(page, "Install Now")))
    failure = "no Install Now on the ready page";
  if (!failure) {
    auto complete = [&] {
      HWND window = run.Window();
      return window && FindWindowExA(window, nullptr, "step8WindowClass", nullptr);
    };
    passStart = NowMs();
    // Sampled every 10 ms until the complete page shows.
    while (!complete() && NowMs() - passStart < kPassTimeoutMs &&
           WaitForSingleObject(run.process(), 10) == WAIT_TIMEOUT)
      samples.push_back({NowMs(), PrivateBytes(run.process(), nullptr)});
    if (!complete()) failure = "the pass did not reach the complete page";
    passEnd = NowMs();
    PrivateBytes(run.process(), &peak);
  }
  if (failure || samples.size() < 4) {
    EmitRow(PlainRow(figure, failure ? failure : "too few samples", "", "", target, "n/a"));
    return;
  }
  // The first and the last tenth of the pass: equal when nothing grows per file.
  SIZE_T early = 0, late = 0, highest = 0;
  double span = passEnd - passStart;
  for (const auto& s : samples) {
    highest = std::max(highest, s.second);
    if (s.first - passStart <= span / 10) early = std::max(early, s.second);
    if (s.first - passStart >= span * 9 / 10) late = std::max(late, s.second);
  }
  peak = std::max(peak, highest);
  std::string ours = "peak " + Mib(static_cast<double>(peak)) + "; first tenth of the pass " +
                     Mib(static_cast<double>(early)) + ", last tenth " +
                     Mib(static_cast<double>(late));
  char ratio[32];
  snprintf(ratio, sizeof ratio, "%.3f", welcome ? static_cast<double>(peak) / welcome : 0.0);
  // Heap noise aside (64 KiB), the end of the pass holds no more than its start.
  bool met = late <= early + 64 * 1024;
  EmitRow(PlainRow(figure, ours, "welcome page " + Mib(static_cast<double>(welcome)), ratio,
                   target, met ? "yes" : "no"));
}

void FigureWizardResources(const BenchSettings& settings) {
  Say("memory and objects over 10,000 files: preparing");
  std::string root = settings.work + "\\many";
  std::string medium = root + "\\medium";
  std::string host = root + "\\Studio";
  // One Studio host of build 2500 takes both source folders into its own folder.
  bool ready = BeginFigure(root) &&
               MakeSampleSource(medium + "\\styles_studio", "studio", kManyFilesPerFolder, 200,
                                true) &&
               MakeSampleSource(medium + "\\styles_home", "home", kManyFilesPerFolder, 200,
                                true) &&
               !AddHost(host, kSkuStudio, 2500).empty();
  if (!ready) {
    EmitRow(PlainRow("memory and objects over 10,000 files", "could not prepare the medium", "",
                     "", "", "n/a"));
    EndFigure(root);
    return;
  }
  ObjectCounts(medium, host + "\\styles");
  SetupMemory(medium, host + "\\styles");
  EndFigure(root);
}

void EndWizard() { CloseInstallerWindow(); }
