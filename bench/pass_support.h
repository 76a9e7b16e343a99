#pragma once
// Running the installer's passes inside the suite: the medium, the scan of the
// registered hosts, and a pass set up the way the pages set it up.
#include <cstdint>
#include <string>

// Makes the medium folder the executable's folder as the worker sees it and
// scans the registered hosts as start-up does. The installer record is made on
// first use and kept.
bool UseMedium(const std::string& medium);

// One pass headless, from the thread start until workerDone is seen; the time
// in milliseconds, or negative when the pass failed.
double TimePass(bool counting);

// A source folder of `files` files named <prefix>NNNNN.fvh, each `bytes` long
// (plus up to 999 more when varySize).
bool MakeSourceFolder(const std::string& folder, const char* prefix, int files, uint64_t bytes,
                      bool varySize);

// Forgets the hosts and removes the figure's folder.
void EndFigure(const std::string& folder);
