#pragma once
// Folders derived from system folders: the shared style folder and the default
// destination folder of this package.

// Writes the common application data folder + "\Vantrel\Zentaro", then "\" and
// subFolder when one is given (may be null), into out (kFolderSize characters).
// Creates only the base folder. Returns out, or null with out empty when the
// base folder cannot be had or the result does not fit.
char* GetAppDataStyleFolder(const char* subFolder, char* out);

// Writes installerState->destinationFolder: the program files folder +
// "Vantrel\<programName> - <volumeName>". Needs the setup description read. Returns 1.
int ComputeDefaultDestinationFolder();
