/*
 * Reads, writes and deletes keys and values under HKEY_LOCAL_MACHINE for the uninstall tests, in
 * the default view or in one given by a view flag. It can also rewrite a key's DACL, so that a
 * test can make the package's entry and the maker's key refuse changes. A key left read-only by
 * RefuseChanges must be opened up again by AllowChanges before DeleteKeyTree can remove it.
 */
#include "registry_util.h"

#include <aclapi.h>

#include "kit/files.h"

bool SetValue(const std::string& key, const std::string& name, const std::string& data,
              REGSAM view) {
  HKEY handle;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view,
                      nullptr, &handle, nullptr) != ERROR_SUCCESS)
    return false;
  // The size counts the terminating NUL, as REG_SZ data must include it, so "abc" is stored as 4
  // bytes.
  LONG status = RegSetValueExA(handle, name.c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(data.c_str()),
                               static_cast<DWORD>(data.size() + 1));
  RegCloseKey(handle);
  return status == ERROR_SUCCESS;
}

bool ValueExists(const std::string& key, const std::string& name, REGSAM view) {
  HKEY handle;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
    return false;
  // Null type, data and size pointers ask only whether the value is there, without reading it.
  LONG status = RegQueryValueExA(handle, name.c_str(), nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS;
}

std::string ValueText(const std::string& key, const std::string& name) {
  char data[2048] = "";
  // The array starts all zero and one byte is held back, so the text always ends in a NUL. A value
  // of another type, or one longer than the buffer, gives a non-zero status and so "(none)".
  DWORD type = 0, size = sizeof data - 1;
  LONG status = RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(),
                             RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, data, &size);
  if (status) return "(none)";
  return type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(data)) : data;
}

bool KeyExists(const std::string& key, REGSAM view) {
  HKEY handle;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
    return false;
  RegCloseKey(handle);
  return true;
}

bool DeleteKeyTree(const std::string& key, REGSAM view) {
  HKEY handle;
  // A key that cannot be opened with full access is taken as already gone.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS | view, &handle) !=
      ERROR_SUCCESS)
    return true;
  // This clears the key's values and subkeys but leaves the key itself, which is then deleted
  // through its parent in the same view. For "A\\B\\C" the parent is "A\\B" and the name is "C".
  RegDeleteTreeA(handle, nullptr);
  RegCloseKey(handle);
  std::string parent = key.substr(0, key.rfind('\\'));
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, parent.c_str(), 0, KEY_ALL_ACCESS | view, &handle) ==
      ERROR_SUCCESS) {
    RegDeleteKeyExA(handle, key.substr(key.rfind('\\') + 1).c_str(), view, 0);
    RegCloseKey(handle);
  }
  return !KeyExists(key, view);
}

bool SetKeyAccess(const std::string& key, DWORD rights) {
  EXPLICIT_ACCESSA access = {};
  access.grfAccessPermissions = rights;
  access.grfAccessMode = SET_ACCESS;
  access.grfInheritance = NO_INHERITANCE;
  access.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  access.Trustee.ptstrName = const_cast<char*>("EVERYONE");
  PACL acl = nullptr;
  if (SetEntriesInAclA(1, &access, nullptr, &acl) != ERROR_SUCCESS) return false;
  // The "MACHINE\\" prefix names HKEY_LOCAL_MACHINE for the named-object call. The protected flag
  // drops inherited entries, so only the single entry built above applies.
  std::string path = "MACHINE\\" + key;
  DWORD status = SetNamedSecurityInfoA(
      const_cast<char*>(path.c_str()), SE_REGISTRY_KEY,
      DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, acl,
      nullptr);
  // The ACL was allocated by SetEntriesInAclA and is freed whether or not it could be applied.
  LocalFree(acl);
  return status == ERROR_SUCCESS;
}

bool RefuseChanges(const std::string& entry) {
  // With a subkey in place, the entry can no longer be removed as a plain key.
  if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, entry + "\\Parts")) return false;
  if (!SetKeyAccess(entry, KEY_READ) || !SetKeyAccess(kMakerKey, KEY_READ)) return false;
  // The platform must really refuse, or the test proves nothing.
  HKEY probe;
  for (const std::string& key : {entry, kMakerKey}) {
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &probe) !=
        ERROR_ACCESS_DENIED)
      return false;
  }
  return true;
}

void AllowChanges(const std::string& entry) {
  // Full access again, so that TearDown can delete both keys.
  SetKeyAccess(entry, KEY_ALL_ACCESS);
  SetKeyAccess(kMakerKey, KEY_ALL_ACCESS);
}
