#pragma once
// Bounded text for the program's fixed, NUL-terminated ANSI buffers. Every helper
// always terminates the destination (when it has room for anything at all) and
// answers false when the text had to be cut.
#include <cstdarg>
#include <cstddef>

bool TextCopy(char* dest, size_t size, const char* src);
bool TextAppend(char* dest, size_t size, const char* src);
bool TextFormat(char* dest, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
bool TextFormatV(char* dest, size_t size, const char* format, va_list args);

template <size_t N>
inline bool TextCopy(char (&dest)[N], const char* src) { return TextCopy(dest, N, src); }

template <size_t N>
inline bool TextAppend(char (&dest)[N], const char* src) { return TextAppend(dest, N, src); }
