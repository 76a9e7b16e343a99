#pragma once
// The switches of an unattended run. Switches start with "/" or "-", in any
// letter case, and are separated by blanks: /S (silent), /LOG=<file> (the value
// may stand in double quotes and then hold blanks), /? (usage). A repeated
// switch counts once; the last /LOG wins.
#include "base/installer_state.h"

struct CommandLine {
  bool silent;
  bool usage;    // /? was given
  bool unknown;  // something that is no switch of ours was given
  char logPath[kNameSize];  // empty: no /LOG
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
