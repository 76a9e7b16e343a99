#include "kit/hosts.h"

#include <shlobj.h>

#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "discovery/installations.h"
#include "engine/worker.h"
#include "kit/win_test.h"

static const char* EditionKey(int sku) {
  return sku == kSkuStudio ? "Zentaro Studio\\installationPath" : "Zentaro Home\\installationPath";
}

ScopedInstallerState::ScopedInstallerState() : saved_(installerState) {
  installerState = static_cast<InstallerState*>(calloc(1, sizeof(InstallerState)));
  TextCopy(installerState->programName, kProgramName);
  memset(installationTable, 0, sizeof installationTable);
}

ScopedInstallerState::~ScopedInstallerState() {
  free(installerState);
  installerState = saved_;
  memset(installationTable, 0, sizeof installationTable);
}

HostRegistry::HostRegistry() {
  DeleteRegistryTree(HKEY_CLASSES_ROOT, "Zentaro Studio");
  DeleteRegistryTree(HKEY_CLASSES_ROOT, "Zentaro Home");
}

HostRegistry::~HostRegistry() {
  DeleteRegistryTree(HKEY_CLASSES_ROOT, "Zentaro Studio");
  DeleteRegistryTree(HKEY_CLASSES_ROOT, "Zentaro Home");
}

bool HostRegistry::Register(int sku, const std::string& folder) {
  return RegisterName(sku, SubkeyName(folder));
}

bool HostRegistry::RegisterName(int sku, const std::string& subkeyName) {
  // Created below the opened edition key: long names fit only relative to it.
  HKEY edition;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, EditionKey(sku), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &edition, nullptr) != ERROR_SUCCESS)
    return false;
  HKEY key;
  LONG status = RegCreateKeyExA(edition, subkeyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  RegCloseKey(edition);
  SetLastError(status);
  return status == ERROR_SUCCESS;
}

std::string SubkeyName(const std::string& folder) {
  std::string name = folder;
  for (char& c : name)
    if (c == '\\') c = '$';
  return name;
}

std::string MakeHost(const std::string& folder, const char* versionLine) {
  CreateDirectoryA(folder.c_str(), nullptr);
  WriteBytes(folder + "\\zentaro.exe", "MZ");
  if (versionLine) WriteBytes(folder + "\\version", versionLine);
  return folder + "\\";
}

std::string AddHost(HostRegistry& registry, const std::string& folder, int sku, int build) {
  std::string host = MakeHost(folder, ("4.5." + std::to_string(build) + "\n").c_str());
  registry.Register(sku, host);
  return host;
}

SharedStyleFolder::SharedStyleFolder() {
  char base[MAX_PATH] = "";
  SHGetSpecialFolderPathA(nullptr, base, CSIDL_COMMON_APPDATA, TRUE);
  path_ = std::string(base) + "\\Vantrel\\Zentaro\\Styles";
  Clear();
}

SharedStyleFolder::~SharedStyleFolder() { Clear(); }

void SharedStyleFolder::Clear() {
  RemoveTree(path_);
  std::string product = path_.substr(0, path_.rfind('\\'));
  RemoveDirectoryA(product.c_str());  // only when empty
  RemoveDirectoryA(product.substr(0, product.rfind('\\')).c_str());
}

std::vector<std::string> ListNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return names;
  do {
    if (entry.cFileName[0] != '.') names.push_back(entry.cFileName);
  } while (FindNextFileA(listing, &entry));
  FindClose(listing);
  return names;
}

void ResetWorkerGlobals() {
  if (installLogFile) fclose(installLogFile);
  installLogFile = nullptr;
  countOnly = 0;
  workerDone = 0;
  installFailed = 0;
  itemCount = 0;
  stopRequested = 0;
  failureMessage[0] = '\0';
  SetStatusText("%s", "");
}
