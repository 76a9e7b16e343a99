/*
 * Holds every user-visible string as constexpr char arrays grouped by where they appear; many are
 * printf formats whose %s and %d fields the caller fills in the order the text reads, and
 * kCaptionError is taken by ReportError as both box caption and run-log prefix.
 */
#pragma once
// Every text the program shows, each once. Their spelling ("Intallation",
// "eligable", "about window window" included) is kept exactly as users have
// always seen it.

// Window titles, captions and buttons.
constexpr char kTextInstallerTitle[] = "Vantrel Installer";
// A second title, separate from kTextInstallerTitle, which the usage text and the waiting box take
// as caption.
constexpr char kTextPageWindowText[] = "Vantrel Contentry Installer";
constexpr char kCaptionError[] = "Error";
constexpr char kCaptionUninstall[] = "Uninstall";
constexpr char kCaptionComplete[] = "Complete";
// Named as "< Help >" in kTextUsage, so a new label needs that text changed too.
constexpr char kButtonHelp[] = "Help";
constexpr char kButtonBack[] = "Back";
// Quoted in kTextInvitation as 'Next'.
constexpr char kButtonNext[] = "Next";
// Quoted in kTextAgreement as 'I Agree'.
constexpr char kButtonAgree[] = "I Agree";
// Quoted in kTextReady as 'Install Now'.
constexpr char kButtonInstallNow[] = "Install Now";
constexpr char kButtonClose[] = "Close";
constexpr char kButtonCancel[] = "Cancel";

// Reports of the error reporter (the system text follows on its own line).
constexpr char kTextNoStateRecord[] = "Could not allocate ifs";
// One %s, the path of the file that could not be opened.
constexpr char kTextCouldNotOpenFile[] = "Could not open file %s";
constexpr char kTextNoCommonControls[] =
    "Unable to initialize Windows common control library.  This software cannot be run with "
    "this installation of Windows.";
constexpr char kTextNoWindowRecord[] =
    "Failed to allocate memory for main window information structure";
constexpr char kTextNoWindow[] = "Could not create new about window window";
constexpr char kTextNoWindowInfo[] = "Could not get window info.";
constexpr char kTextEndPaintFailed[] = "Could not end paint";
constexpr char kTextNoImage[] = "Could not load image";
constexpr char kTextNoCompatibleDc[] = "Could not create compatible DC";
constexpr char kTextNoDrawingDc[] = "Could not get compatible DC for draw";
constexpr char kTextNoProgramFiles[] = "Could not get program files location";
constexpr char kTextLogUnreadable[] = "Could not open log file for reading";
constexpr char kTextLogUnwritable[] = "Could not open log file for writing";
constexpr char kTextScriptUnwritable[] = "Could not open uninstall file for writing";

// Uninstall mode's boxes: programName, volumeName; programName.
constexpr char kTextUninstallQuestion[] = "Are you sure you want to uninstall %s - %s?";
constexpr char kTextUninstalled[] = "%s has been successfully uninstalled.";

// While a start waits for an earlier run that is rolling back, in a box
// captioned kTextInstallerTitle.
constexpr char kTextStillClosing[] =
    "An earlier run of the installer is still closing.\n\n"
    "The installer will start when it has finished.";

// Messages of a failed pass, shown on the error page; each ends in its own code.
constexpr char kMessageProblem[] = "A problem was encountered during installation. (4000)";
// Each message's number in parentheses is part of the text, not formatted in.
constexpr char kMessageNoThread[] = "The installer was unable to start the installation. (4001)";
// Same wording as kMessageInstallFiles: only the code, 4016 or 4118, tells the two failures apart.
constexpr char kMessageNoFolders[] =
    "The installer was unable to install the required files. (4016)";
constexpr char kMessageInstallFiles[] =
    "The installer was unable to install the required files. (4118)";
constexpr char kMessageLogRecord[] =
    "The installer was unable to record the installed files. (4120)";
constexpr char kMessageLogOpen[] =
    "The installer was unable to open the log of installed files. (4121)";
constexpr char kMessageStopped[] =
    "The installation was stopped before it was complete. (4130)";
// The only pass message that tells the user what to do before trying again.
constexpr char kMessageUninstallerInUse[] =
    "The installer was unable to write its uninstaller. Close the uninstaller if it is running, "
    "then try again. (4140)";
constexpr char kMessageNotRegistered[] =
    "The installer was unable to register the installation with Windows. (4141)";
// The only pass message with a field: its %s takes the folder that could not be made.
constexpr char kMessageCreateFolder[] = "The installer was unable to create the folder %s. (4963)";

// The status line of the installing page: label, display name.
constexpr char kTextStatusLine[] = "Installing %s\n%s";
constexpr char kLabelStudioStyles[] = "Scenestyles for Studio";
constexpr char kLabelStyles[] = "Scenestyles";

// Page header bands: title, and subtitle (a %s stands for programName).
constexpr char kTitleTerms[] = "License Agreement";
constexpr char kSubtitleTerms[] = "Terms of Use for %s";
constexpr char kTitleSpaceCheck[] = "Checking Space";
// No field, unlike the other subtitles, so it can be shown as it stands.
constexpr char kSubtitleSpaceCheck[] = "The installer is calculating the space required.";
constexpr char kTitleReady[] = "Ready to Install";
// Same shape as kSubtitleInstalling and kSubtitleComplete: one %s, the program name.
constexpr char kSubtitleReady[] = "%s is ready to install";
constexpr char kTitleInstalling[] = "Installing";
constexpr char kSubtitleInstalling[] = "%s is now being installed";
constexpr char kTitleComplete[] = "Installation Complete";
constexpr char kSubtitleComplete[] = "%s has been installed";
constexpr char kTitleError[] = "Problem Encountered";
// No field either: the error page's subtitle names no program.
constexpr char kSubtitleError[] = "Intallation could not be completed.";

// Page bodies.
constexpr char kTextInvitation[] = "Click 'Next' to begin installation";
constexpr char kTextAgreement[] = "By clicking 'I Agree' below you agree and accept these terms.";
constexpr char kTextPleaseWait[] = "Please Wait";
// Breaks lines with \r\n, as kTextReady does, where the other multi-line texts use \n alone.
constexpr char kTextCalculating[] =
    "The installer is calculating the amount of space required for installation.\r\n\r\n"
    "This may take a few moments.";
// Names only missing hosts as the cause, while kTextNothingToInstall also names a damaged
// installer.
constexpr char kTextNoEligibleHost[] =
    "No styles could be installed because no copies of\nZentaro 4.x or higher were found.\n\n"
    "Styles require version 4.x or better.";
constexpr char kTextNothingToInstall[] =
    "No installations were possible for this system.\n\nThis may be caused by a corrupt "
    "installer, or a lack\nof eligable Zentaro installations.";
constexpr char kTextReady[] =
    "%s is now ready to install.\r\n\r\nClick 'Install Now' to begin installation.";
// Three %d fields in reading order, and %% prints one percent sign: 3, 10 and 30 give "Item 3 of
// 10 - 30% complete.".
constexpr char kTextCounterLine[] = "Item %d of %d - %d%% complete.";
constexpr char kTextLargeFilesNote[] =
    "Note: Some styles may be large in size, and may take a few minutes to copy.  When a large "
    "file is copying, you may not see a status update for several minutes.  The installer may "
    "appear to be locked.  Please wait until the installer completes.";
// Paired with kTextNotInstalled: the same %s for the two outcomes.
constexpr char kTextInstalled[] = "%s has been installed.";
constexpr char kTextUsingTitle[] = "Using %s";
// Has no field, and its line breaks are fixed, so a longer wording has to be broken again by hand.
constexpr char kTextUsage[] =
    "To use these styles in your shows, just\nselect the style from the Scenecraft\n"
    "window in Zentaro.\n\nFor more information, click < Help > below.";
constexpr char kTextNotInstalled[] = "%s was not installed.";

// The usage of the switches (/? or an unknown switch), in a box captioned
// kTextInstallerTitle.
constexpr char kTextSwitches[] =
    "Usage: setup.exe [/S] [/LOG=<file>] [/?]\n\n"
    "/S\tsilent: no window and no message box\n"
    "/LOG=<file>\tappends a log of the run to the file\n"
    "/?\tshows this text\n\n"
    "Exit codes with /S:\n"
    "0\tinstalled, or uninstalled\n"
    "1\tcould not start\n"
    "2\tnothing to install\n"
    "3\tthe installation failed and was rolled back";
