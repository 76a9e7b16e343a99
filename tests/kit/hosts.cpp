/*
 * Creates and removes the registry keys and folders that stand for host installations and
 * packages, so that each test starts and ends without them. A host is registered as a subkey under
 * its edition's key, named after its folder path with each backslash turned into "$". ForgetHosts
 * and ForgetPackages undo what the other helpers make.
 */
#include "kit/hosts.h"

#include <shlobj.h>

#include <cstring>

#include "discovery/installations.h"
#include "kit/files.h"

static const char* EditionKey(int sku) {
  // kSkuStudio picks the Studio key; any other value picks Home.
  return sku == kSkuStudio ? "Zentaro Studio\\installationPath" : "Zentaro Home\\installationPath";
}

void ForgetHosts() {
  DeleteRegistryTree(HKEY_CLASSES_ROOT, "Zentaro Studio");
  DeleteRegistryTree(HKEY_CLASSES_ROOT, "Zentaro Home");
  ForgetPackages();
}

std::string VantrelFolder() {
  char programFiles[MAX_PATH] = "";
  // If the lookup fails, programFiles stays empty and the result is "\Vantrel".
  SHGetSpecialFolderPathA(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE);
  return std::string(programFiles) + "\\Vantrel";
}

void ForgetPackages() {
  RemoveTree(VantrelFolder());
  DeleteRegistryTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vantrel Contentries");
  const char* uninstallList = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  HKEY list;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, uninstallList, 0, KEY_ALL_ACCESS, &list)) return;
  char name[1024];
  // Deleting a subkey shifts the later ones down by one, so i advances only when the key at i was
  // kept: either its name lacks the prefix, or the delete failed.
  for (DWORD i = 0, size = sizeof name; !RegEnumKeyExA(list, i, name, &size, 0, 0, 0, 0);
       size = sizeof name)
    if (strncmp(name, "Zentaro DuvuvUred", 17) || RegDeleteKeyA(list, name)) ++i;
  RegCloseKey(list);
}

std::string SubkeyName(const std::string& folder) {
  std::string name = folder;
  for (char& c : name)
    if (c == '\\') c = '$';
  return name;
}

bool RegisterSubkey(int sku, const std::string& subkeyName) {
  // Created below the opened edition key: long names fit only relative to it.
  HKEY edition;
  LONG status = RegCreateKeyExA(HKEY_CLASSES_ROOT, EditionKey(sku), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &edition, nullptr);
  if (status == ERROR_SUCCESS) {
    HKEY key;
    status = RegCreateKeyExA(edition, subkeyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    RegCloseKey(edition);
  }
  // This is the status of whichever step failed, so LastErrorText afterwards shows the registry's
  // code.
  SetLastError(status);
  return status == ERROR_SUCCESS;
}

bool RegisterHost(int sku, const std::string& folder) {
  return RegisterSubkey(sku, SubkeyName(folder));
}

std::string MakeHost(const std::string& folder, const char* versionLine) {
  MakeFolder(folder);
  WriteBytes(folder + "\\zentaro.exe", "MZ");
  if (versionLine) WriteBytes(folder + "\\version", versionLine);
  return folder + "\\";
}

std::string AddHost(const std::string& folder, int sku, int build) {
  // Build 12 writes the line "4.5.12\n"; the returned folder keeps its trailing backslash, so the
  // subkey name ends in "$".
  std::string host = MakeHost(folder, ("4.5." + std::to_string(build) + "\n").c_str());
  return RegisterHost(sku, host) ? host : "";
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
  // Folders go innermost first: Zentaro can only be removed once Styles is gone, and Vantrel once
  // Zentaro is.
  RemoveDirectoryA(product.c_str());  // only when empty
  RemoveDirectoryA(product.substr(0, product.rfind('\\')).c_str());
}
