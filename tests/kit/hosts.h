#pragma once
// Host installations of the two editions under HKEY_CLASSES_ROOT, as the
// installation scan finds them in the prefix's real registry, and the shared
// style folder they may take styles in.
#include <windows.h>

#include <string>

// Removes both edition keys with everything below them.
void ForgetHosts();

// Program Files\Vantrel, where a package's folder is made.
std::string VantrelFolder();
// Every package of ours (ForgetHosts too): its folder, entry and the maker's key.
void ForgetPackages();

// The edition keys, forgotten before and after: every host a test registers goes.
class HostRegistry {
 public:
  HostRegistry() { ForgetHosts(); }
  ~HostRegistry() { ForgetHosts(); }
  HostRegistry(const HostRegistry&) = delete;
  HostRegistry& operator=(const HostRegistry&) = delete;
};

// The subkey name that stands for a folder: every backslash written as "$".
std::string SubkeyName(const std::string& folder);

// Registers a raw subkey name under the edition's key. On failure the
// registry's status is the last error.
bool RegisterSubkey(int sku, const std::string& subkeyName);
// Registers the folder (ending in a backslash) under the edition's key.
bool RegisterHost(int sku, const std::string& folder);

// Makes a host installation folder with zentaro.exe and, when versionLine is
// not null, a version file holding it. Returns the folder with a trailing backslash.
std::string MakeHost(const std::string& folder, const char* versionLine);

// Makes and registers a host with the given build ("4.5.<build>"). Returns the
// folder with a trailing backslash, or "" when it could not be registered.
std::string AddHost(const std::string& folder, int sku, int build);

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
