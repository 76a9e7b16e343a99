#pragma once
// Messages the user must read, word for word, as the tests of several folders
// expect them (written out here, not taken from the program's own texts).

constexpr char kNoEligibleHost[] =
    "No styles could be installed because no copies of\nZentaro 4.x or higher were found.\n\n"
    "Styles require version 4.x or better.";
constexpr char kNothingToInstall[] =
    "No installations were possible for this system.\n\nThis may be caused by a corrupt "
    "installer, or a lack\nof eligable Zentaro installations.";
constexpr char kCopyFailed[] = "The installer was unable to install the required files. (4118)";
constexpr char kLogNotOpened[] =
    "The installer was unable to open the log of installed files. (4121)";
constexpr char kLogUnwritable[] = "Could not open log file for writing\n";
constexpr char kLogUnreadable[] = "Could not open log file for reading\n";
constexpr char kUsageCaption[] = "Vantrel Installer";
constexpr char kUsage[] =
    "Usage: setup.exe [/S] [/LOG=<file>] [/?]\n\n/S\tsilent: no window and no message box\n"
    "/LOG=<file>\tappends a log of the run to the file\n/?\tshows this text\n\n"
    "Exit codes with /S:\n0\tinstalled, or uninstalled\n1\tcould not start\n"
    "2\tnothing to install\n3\tthe installation failed and was rolled back";
