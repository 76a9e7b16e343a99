#pragma once
// Setup media: the real setup.exe beside its setup description and terms, the
// source folders the passes read, and the install log they write beside the
// executable; with the host installations around them for one test.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kit/files.h"
#include "kit/hosts.h"

// Files by name and contents.
using Files = std::initializer_list<std::pair<std::string, std::string>>;

// The freshly built setup.exe copied into folder (as setup.exe), with a setup
// description of volume "Disc 2" and a license.txt.
bool LayOutMedium(const std::string& folder);

// A source folder holding the given files. Returns the folder.
std::string MakeSource(const std::string& folder, Files files);
// A source folder of `count` files named <prefix>NNNNN.fvh of real bytes, each
// `bytes` long (plus up to 999 more when varySize).
bool MakeSampleSource(const std::string& folder, const char* prefix, int count, uint64_t bytes,
                      bool varySize);

// The name a source file gets at its destination: a last "fvh" becomes "zts".
std::string InstalledName(const std::string& name);

// Install-log lines a replay must pass over, each naming victim (outside every
// folder installed into) another way: climbs out of destination (the base of
// relative lines), "/" for "\", the path itself, its device, namespace and UNC forms.
std::vector<std::string> HostileLogLines(const std::string& destination,
                                         const std::string& victim);

// What a pass needs around it, for one test: a medium folder, host
// installations in a folder of their own registered in the prefix's registry,
// and the shared style folder; the registry and the shared folder are cleared
// before and after. The test fixtures derive from it.
class PassScene {
 public:
  // Makes and registers a host of that build in hosts_\name (trailing backslash).
  std::string Host(const std::string& name, int sku, int build) const {
    return AddHost(hosts_ / name, sku, build);
  }
  // A source folder beside the executable holding the given files.
  std::string Source(const std::string& name, Files files) const {
    return MakeSource(medium_ / name, files);
  }
  std::string LogPath() const { return medium_ / "install.log"; }
  std::string LogBytes() const;  // "" when there is no log
  std::vector<std::string> LoggedPaths() const;  // one per "*" line

  TempFolder medium_;
  TempFolder hosts_;
  HostRegistry registry_;
  SharedStyleFolder shared_;
};
