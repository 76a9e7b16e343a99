#pragma once
// The running executable's own path, taken apart into its folder and file name.
#include <windows.h>

#include <cstddef>

// Splits a module path in place at its last "\", "/" or ":": path keeps the
// folder, executableName receives the rest. False when there is no separator.
bool SplitModulePath(char* path, char* executableName, size_t executableNameSize);

// The running module's folder (and, when name is not null, its file name). False
// when the path cannot be had whole: the call failed (its own error), or the
// path filled the buffer or the folder does not fit folderSize
// (ERROR_FILENAME_EXCED_RANGE). folder then holds what could be read.
bool ReadModuleFolder(HMODULE module, char* folder, size_t folderSize, char* name,
                      size_t nameSize);
