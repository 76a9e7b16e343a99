#include "engine/install_log.h"

#include "base/text.h"

bool LogLinePath(const char* line, const char* folder, char* path, size_t size) {
  if (line[0] == '*') return TextCopy(path, size, line + 1);
  return TextFormat(path, size, "%s\\%s", folder, line);
}
