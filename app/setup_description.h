#pragma once
// setup.vsf beside the executable: key=value lines, of which only volumeName counts.

// Reads sourceFolder\setup.vsf into volumeName. Returns 1; 0 when the file could
// not be opened, after reporting it and calling Shutdown (the caller then ends).
int ReadSetupDescription();

// The line rules on their own: a line as read (pieces of at most 1023 characters,
// line feed kept), applied to the given volume name buffer.
void ApplySetupLine(const char* line, char* volumeName, int volumeNameSize);
