#pragma once
// A disk that really fills: the small drive Q: that ./tools/test maps to a tmpfs
// of a few MiB (when it may mount one), for the tests of a full disk.
#include <cstdint>
#include <string>

class SmallDrive {
 public:
  // Takes the drive: a fresh, empty work folder on it.
  SmallDrive();
  // Removes the work folder and the filler.
  ~SmallDrive();
  SmallDrive(const SmallDrive&) = delete;
  SmallDrive& operator=(const SmallDrive&) = delete;

  // False when the run has no small drive; why() then says so, for the skip.
  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  // Notes a case skipped for want of the drive where ./tools/test counts them
  // (a CI run fails on any); answers why(), for the skip's message.
  const std::string& Skipped(const std::string& caseName) const;
  // The work folder on the drive (no trailing backslash).
  std::string Folder() const { return "Q:\\work"; }
  // Fills the drive with real bytes until only about `bytes` stay free.
  bool FillLeaving(uint64_t bytes);
  // Removes the filler again.
  void Unfill();
  // Remounts the drive read-only (or writable again), as a disc or an ISO is.
  bool ReadOnly(bool readOnly) const;

 private:
  bool ready_ = false;
  std::string why_;
};

// The Unix path Wine maps a Windows path to (the name need not exist yet);
// empty outside Wine.
std::string UnixPath(const std::string& path);

// Runs a Unix shell command to its end; false when it failed or took over 10 s.
bool RunUnix(const std::string& command);
