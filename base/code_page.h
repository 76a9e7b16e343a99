#pragma once
// Text in the process's code page. Where the system honours the manifest
// (Windows 10 1903 and later) that code page is UTF-8, so every A function takes
// and hands back names in any script; on older systems it is the system's ANSI
// code page, as it always was. These helpers keep the rest of the program from
// caring which.
#include <cstddef>

// The system's ANSI code page, read from the registry: once the manifest has
// made the process's own code page UTF-8, GetACP no longer tells it.
unsigned SystemAnsiCodePage();

// Text that another program, or this one on an older system, wrote in the
// system's ANSI code page: when the process speaks UTF-8 and text is not valid
// UTF-8, it is converted from SystemAnsiCodePage into out and out is returned;
// otherwise text itself. text when it cannot be converted or does not fit.
const char* TextInProcessCodePage(const char* text, char* out, size_t size);

// The bytes of the one character that text begins with (1 at its end), so
// that a cut never splits a character of a multi-byte code page.
size_t CharacterBytes(const char* text);

// Case-insensitive comparison of two paths or names as the file system makes
// it: whole characters, folded by the system's ordinal table (never a byte of a
// multi-byte character by itself). <0, 0 or >0 like strcmp; text that cannot be
// converted compares by its bytes.
int ComparePathText(const char* a, const char* b);

// True when path is root or lies under it (root, "\" unless root ends in one, and
// more), compared as ComparePathText compares.
bool PathWithin(const char* path, const char* root);
