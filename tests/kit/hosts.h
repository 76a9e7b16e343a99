#pragma once
// Test support for discovery and the installation engine: a scratch installer
// record, host installations registered in the prefix's real registry, the
// shared style folder, and the worker globals.
#include <windows.h>

#include <string>
#include <vector>

#include "base/installer_state.h"

// A zeroed InstallerState as the global for the test's lifetime, with the
// program name set; the previous global comes back at the end.
class ScopedInstallerState {
 public:
  ScopedInstallerState();
  ~ScopedInstallerState();
  ScopedInstallerState(const ScopedInstallerState&) = delete;
  ScopedInstallerState& operator=(const ScopedInstallerState&) = delete;

 private:
  InstallerState* saved_;
};

// The two edition keys under HKEY_CLASSES_ROOT, removed before and after.
class HostRegistry {
 public:
  HostRegistry();
  ~HostRegistry();
  HostRegistry(const HostRegistry&) = delete;
  HostRegistry& operator=(const HostRegistry&) = delete;
  // Registers the folder (ending in a backslash) under the edition's key.
  bool Register(int sku, const std::string& folder);
  // Registers a raw subkey name as it stands.
  bool RegisterName(int sku, const std::string& subkeyName);
};

// The subkey name that stands for a folder: every backslash written as "$".
std::string SubkeyName(const std::string& folder);

// Makes a host installation folder with zentaro.exe and, when versionLine is
// not null, a version file holding it. Returns the folder with a trailing backslash.
std::string MakeHost(const std::string& folder, const char* versionLine);

// Makes and registers a host with the given build ("4.5.<build>").
std::string AddHost(HostRegistry& registry, const std::string& folder, int sku, int build);

// The shared style folder (common application data\Vantrel\Zentaro\Styles),
// cleared before and after; Vantrel and Zentaro go too when they end up empty.
class SharedStyleFolder {
 public:
  SharedStyleFolder();
  ~SharedStyleFolder();
  SharedStyleFolder(const SharedStyleFolder&) = delete;
  SharedStyleFolder& operator=(const SharedStyleFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  void Clear();
  std::string path_;
};

// Names in the folder as the platform lists them, without names beginning with ".".
std::vector<std::string> ListNames(const std::string& folder);

// Worker globals back to the idle state (flags clear, no log, empty texts).
void ResetWorkerGlobals();
