#include "base/module_path.h"

#include "base/text.h"

bool SplitModulePath(char* path, char* executableName, size_t executableNameSize) {
  char* separator = nullptr;
  for (char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') separator = p;
  if (!separator) {
    TextCopy(executableName, executableNameSize, path);
    path[0] = '\0';
    return false;
  }
  TextCopy(executableName, executableNameSize, separator + 1);
  *separator = '\0';
  return true;
}
