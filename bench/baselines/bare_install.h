#pragma once
// The bare platform work of an unattended install's copies, and nothing else:
// what `setup.exe /S` is measured against.

// Creates destination and, for every entry of source\*.* whose name does not
// begin with ".", copies it there with CopyFileA (overwriting) under its
// installed name (a last "fvh" becomes "zts") and sets FILE_ATTRIBUTE_NORMAL on
// the copy with SetFileAttributesA. Returns the number of files copied, or -1
// when a copy or an attribute change failed.
int BareInstallLoop(const char* source, const char* destination);
