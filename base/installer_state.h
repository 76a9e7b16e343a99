#pragma once
// The one installer-wide record, the program's process-wide globals and the
// common way out.
#include <windows.h>

#include <cstdint>

constexpr int kNameSize = 1024;    // names, texts and most paths
constexpr int kFolderSize = 260;   // folder paths kept in the state, shell paths
constexpr int kReportSize = 8192;  // one error report

struct InstallerState {
  HWND mainWindow;
  HINSTANCE instance;
  HFONT textFont;
  HFONT strongFont;
  HFONT titleFont;
  char programName[kNameSize];
  char volumeName[kNameSize];
  char sourceFolder[kFolderSize];       // folder of the executable, no trailing separator
  char destinationFolder[kFolderSize];
  int64_t requiredBytes;                // counting pass: total size of the source files
  int32_t fileCount;                    // counting pass: number of source files
  char helpPath[kNameSize];
  int32_t studioCount;
  int32_t homeCount;
  int32_t commonDataCount;
  int32_t userDataOnlyCount;
  int32_t eligibleCount;
  COLORREF faceTintColor;
  int32_t highContrast;                 // SPI_GETHIGHCONTRAST: the tints give way to system colours
};

// Allocated once at start and never released: the installer worker may still be
// reading it when the user quits, so it lives until the process ends.
extern InstallerState* installerState;
extern int quitting;
extern ATOM windowAtom;
extern ATOM tabChainAtom;

// Allocates the zero-filled record with instance and programName set and makes
// it the global. Null when there is no memory.
InstallerState* NewInstallerState(HINSTANCE instance);

// The two atoms that name every window's record properties.
void AddGlobalAtoms();

// The common way out: sets quitting, deletes the atoms, posts the quit message.
// The record stays (see above). Returns 1.
int Shutdown();

constexpr const char kProgramName[] = "Zentaro DuvuvUred";

// Page numbers of ShowPage; the error page is recorded as 0.
constexpr int kPageWelcome = 1;
constexpr int kPageTerms = 2;
constexpr int kPageSpaceCheck = 4;
constexpr int kPageReady = 6;
constexpr int kPageInstalling = 7;
constexpr int kPageComplete = 8;
constexpr int kPageError = 0;
