#pragma once
// The switches of an unattended run. Switches start with "/" or "-", in any
// letter case, and are separated by blanks: /S (silent), /LOG=<file> (the value
// may stand in double quotes and then hold blanks), /? (usage). A repeated
// switch counts once; the last /LOG wins. Launchers and uninstall entries written
// by others pass words of their own: without /S they are ignored (and noted in
// the run log); with /S they refuse the run, since a script's typo must not install.
#include "base/installer_state.h"

struct CommandLine {
  bool silent;
  bool usage;    // /? was given
  bool unknown;  // something that is no switch of ours was given
  bool logTooLong;  // a /LOG path longer than logPath holds: refused, never cut
  char logPath[kNameSize];  // empty: no /LOG
  char unknownWords[kNameSize];  // the words that are no switch of ours, blank-separated
};

// Reads the arguments (the command line without the program's own name).
void ParseCommandLine(const char* arguments, CommandLine* out);

// The arguments of this process's command line: what follows the program name.
const char* ProgramArguments();

// Exit codes of a run with /S.
constexpr int kExitDone = 0;          // installed, or uninstalled
constexpr int kExitNotStarted = 1;    // a bad switch, no setup.vsf, another run, no log
constexpr int kExitNothingToDo = 2;   // no eligible installation, or no files to install
constexpr int kExitPassFailed = 3;    // the pass failed and was rolled back
