/*
 * Bounded copy, append and printf-style formatting into fixed buffers, where append and format
 * reduce to the copy's or vsnprintf's truncation and each answers whether the whole text fit.
 */
#include "base/text.h"

#include <cstdio>
#include <cstring>

bool TextCopy(char* dest, size_t size, const char* src) {
  if (size == 0) return false;
  if (!src) src = "";
  size_t len = strlen(src);
  bool fits = len < size;
  if (!fits) len = size - 1;
  memcpy(dest, src, len);
  dest[len] = '\0';
  return fits;
}

bool TextAppend(char* dest, size_t size, const char* src) {
  if (size == 0) return false;
  // Bounded by size, so a buffer with no NUL is never read past its end.
  size_t used = strnlen(dest, size);
  if (used == size) {  // not terminated: terminate at the end and refuse more
    dest[size - 1] = '\0';
    return false;
  }
  return TextCopy(dest + used, size - used, src);
}

bool TextFormatV(char* dest, size_t size, const char* format, va_list args) {
  if (size == 0) return false;
  int written = vsnprintf(dest, size, format, args);
  if (written < 0) {
    dest[0] = '\0';
    return false;
  }
  dest[size - 1] = '\0';
  // vsnprintf answers the length it wanted, e.g. 12 for a size of 10, which gives false.
  return static_cast<size_t>(written) < size;
}

bool TextFormat(char* dest, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  bool fits = TextFormatV(dest, size, format, args);
  va_end(args);
  return fits;
}
