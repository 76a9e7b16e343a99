#pragma once
// A run without any window or box, for deployment tools (/S), once start-up is
// done. Install mode: the counting pass and, when it finds something to install,
// the copying pass, with the same routing, install log and rollback as through
// the wizard. Uninstall mode: as if the user had answered Yes, without the
// completion message. Every message goes to the run log. Returns the exit code
// (app/command_line.h).
int RunSilently(bool uninstallMode);
