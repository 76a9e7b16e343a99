#pragma once
// One file copied so that a failure leaves its destination as it was: a name
// that did not exist is absent again, a file that existed keeps every byte.
// A copy that succeeds is a plain file (FILE_ATTRIBUTE_NORMAL only) with the
// source's last write time.

// Copies source to destination, replacing an existing file unless mustBeNew.
// True when the destination now holds the whole copy.
bool CopyFileWhole(const char* source, const char* destination, bool mustBeNew);
