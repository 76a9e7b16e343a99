#pragma once
// Folders derived from system folders: the shared style folder and the default
// destination folder of this package.
#include <cstddef>

// Writes the common application data folder + "\Vantrel\Zentaro", then "\" and
// subFolder when one is given (may be null), into out (kFolderSize characters).
// Creates only the base folder. Returns out, or null with out empty when the
// base folder cannot be had or the result does not fit.
char* GetAppDataStyleFolder(const char* subFolder, char* out);

// Writes installerState->destinationFolder: the program files folder +
// "Vantrel\" + the folder name made of "<programName> - <volumeName>" (below),
// cut to what the record holds; empty when not even a name fits. Needs the setup
// description read. Returns 1.
int ComputeDefaultDestinationFolder();

// A name the file system keeps as written, for one folder: control characters
// (a line feed included) become blanks, \ / : * ? " < > | become "_", blanks and
// dots at the end go, and a name left empty is made from fallback (may be null)
// instead. At most size - 1 characters; a double-byte character is never split.
void MakeFolderName(char* out, size_t size, const char* text, const char* fallback);
