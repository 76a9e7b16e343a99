#pragma once
// The flat folder copy of a pass: every listed file of a source folder is
// copied whole into the destination folder (engine/file_copy.h) and recorded in
// install.log (engine/install_log.h); a failure rolls the pass back
// (engine/rollback.h).
#include <windows.h>

// Counting pass: counts the files of source (no trailing backslash) and adds
// their sizes into installerState. Copying pass: creates destination and copies
// every file into it ("fvh" at the end of a name becomes "zts"), logging each.
// Both passes set the status text (label and display name) and count itemCount
// once per file. The copying pass removes the destination's part folder
// (engine/file_copy.h) at its end, failed or not. Returns 1 when every file
// was handled; 0 after a failure, which has been rolled back and whose message
// is in failureMessage.
int CopyFolderContents(const char* source, const char* destination, const char* label);

// InstallFile's answer when the copy was made but its record could not be
// written to the log (a full disk); the copy has been deleted again.
constexpr int kRecordNotWritten = -1;

// Counting pass: adds the source file's size. Copying pass: copies it whole (a
// file listed as exactly "ix" is skipped), a plain file, and logs it. Returns 1
// handled or skipped, 0 the copy failed or was refused (the destination is as
// it was), or kRecordNotWritten.
int InstallFile(const char* name, const char* sourcePath, const char* destinationPath,
                BOOL failIfExists);

// Copying pass: creates the folder with every missing parent; the caller tests
// for it afterwards. Does nothing in the counting pass.
void CreateFolderPath(const char* path);

// Creates the folder prefix ending at the (depth + 1)-th backslash, then the
// longer prefixes, then the whole path. A path of kFolderSize characters or more
// is left alone.
void CreateFolderWalk(const char* path, int depth);
