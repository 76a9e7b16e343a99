// The benchmark suite under Wine: bench_suite <work folder> [runs] [figure...]
// Prints one markdown table row per figure on stdout, progress on stderr.
// Figures: count, copy-small, copy-large, copy-existing, rollback, uninstall,
// startup, wizard, resources (all when none is named), in this order.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "bench/bench_support.h"
#include "bench/figures.h"
#include "kit/files.h"

struct NamedFigure {
  const char* name;
  void (*run)(const BenchSettings&);
};

static const NamedFigure figures[] = {
    {"count", FigureCountingPass},
    {"copy-small", FigureCopyingPassSmallFiles},
    {"copy-large", FigureCopyingPassLargeFiles},
    {"copy-existing", FigureCopyingOntoExistingFiles},
    {"rollback", FigureRollback},
    {"uninstall", FigureUninstallRun},
    // Start-up before the wizard figures: their window stays open to the end.
    {"startup", FigureStartUp},
    {"wizard", FigureWizardPass},
    {"resources", FigureWizardResources},
};

int main(int argc, char** argv) {
  if (argc < 2) {
    Say("usage: bench_suite <work folder> [runs] [figure...]");
    return 2;
  }
  BenchSettings settings = {argv[1], 6};
  int first = 2;
  if (argc > 2 && atoi(argv[2]) > 0) {
    settings.runs = atoi(argv[2]);
    first = 3;
  }
  // At least 5, and an even number, so that each side goes first as often as
  // the other (the first of a pair is often the slower).
  if (settings.runs < 5) settings.runs = 5;
  settings.runs += settings.runs % 2;
  if (!MakeFolder(settings.work)) {
    Say("cannot make the work folder %s", settings.work.c_str());
    return 2;
  }
  // A hidden window of our own for the whole run keeps Wine's desktop process
  // alive, so that no start-up pays for starting it again.
  HWND keeper = CreateWindowExA(0, "STATIC", "bench", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  for (const NamedFigure& figure : figures) {
    bool wanted = first >= argc;
    for (int i = first; i < argc; ++i)
      if (strcmp(argv[i], figure.name) == 0) wanted = true;
    if (wanted) figure.run(settings);
  }
  EndWizard();
  if (keeper) DestroyWindow(keeper);
  RemoveTree(settings.work);
  return 0;
}
