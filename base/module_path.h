#pragma once
// The running executable's own path, taken apart into its folder and file name.
#include <cstddef>

// Splits a module path in place at its last "\", "/" or ":": path keeps the
// folder, executableName receives the rest. False when there is no separator.
bool SplitModulePath(char* path, char* executableName, size_t executableNameSize);
