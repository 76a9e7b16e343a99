#pragma once
// Giving both sides of a figure the same machine to start from. Under a virtual
// machine that hands free memory back to its host, memory freed a few seconds
// ago costs far more to take again than memory freed a moment ago, and dirty
// pages of earlier runs are written back whenever the kernel decides. So each
// side, before its timed part: writes its earlier files to the disk, commits the
// file system's journal, and frees a moment before the clock starts as much file
// cache as the run is about to fill (see the README, "Benchmarks").
#include <cstdint>
#include <string>

// FlushFileBuffers on every file of the folder (not below it): their data is on
// the disk and no write-back of them is left for a later run. False when one
// could not be flushed.
bool FlushFiles(const std::string& folder);

// Writes a small file in the folder, flushes it and deletes it: the flush
// commits the file system's journal, with every creation and deletion made
// before it (and whatever the disk does for freed blocks).
bool SettleDisk(const std::string& folder);

// Writes a scratch file of `bytes` in the folder and deletes it, so that the run
// that follows at once fills file cache the system has just had in use. (Memory
// taken and freed by the process is not reused for file cache in the same way.)
bool WarmMemory(const std::string& folder, uint64_t bytes);

// SettleDisk, then WarmMemory: the last steps before a run's clock starts.
bool SettleBeforeRun(const std::string& folder, uint64_t bytes);
