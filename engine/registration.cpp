/*
 * Registers the package with Windows and removes it again, under HKEY_LOCAL_MACHINE. The registry
 * entry is an uninstall entry under the Uninstall list, plus a value under the maker's key, both
 * named by PackageEntryName. RegisterPackage writes the entry's values in the 64-bit view first
 * and only then the maker's value holding home; it stops at the first failing registry call.
 * RemoveRegistryEntries forms the same name and deletes in both views, ignoring every failure.
 */
#include "engine/registration.h"

#include <windows.h>

#include <cstring>

#include "base/installer_state.h"
#include "base/text.h"
#include "version.h"

static constexpr char kUninstallList[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
static constexpr char kMakerKey[] = "SOFTWARE\\Vantrel Contentries";
static constexpr char kPublisher[] = "Vantrel";

// "%s - %s" of two 1024-character names, never cut.
static constexpr int kEntryNameSize = 2 * kNameSize + 4;
// The list path, a backslash and the entry name; sizeof counts the list's terminator, which leaves
// the extra byte spare.
static constexpr int kEntryKeySize = kEntryNameSize + sizeof kUninstallList + 1;

bool PackageEntryName(char* out, size_t size, const char* programName, const char* volumeName) {
  if (!TextFormat(out, size, "%s - %s", programName, volumeName)) return false;
  // Keeps the name one key below the list: "Styles - A\B" becomes "Styles - A_B", not a subkey B
  // under "Styles - A".
  for (char* p = out; *p; ++p)
    if (*p == '\\') *p = '_';
  return true;
}

static bool EntryKey(char* key, size_t size, const char* entryName) {
  return TextFormat(key, size, "%s\\%s", kUninstallList, entryName);
}

static LONG SetText(HKEY key, const char* name, const char* text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(strlen(text) + 1));
}

static LONG SetNumber(HKEY key, const char* name, DWORD number) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                        sizeof number);
}

// The entry's values; the first status that is not ERROR_SUCCESS.
static LONG WriteEntryValues(HKEY key, const char* programName, const char* volumeName,
                             const char* home, uint64_t installedBytes) {
  char uninstaller[kNameSize];
  char quoted[kNameSize];
  char quiet[kNameSize];
  char icon[kNameSize];
  char displayName[kEntryNameSize];
  if (!TextFormat(uninstaller, sizeof uninstaller, "%s\\uninstall.exe", home) ||
      !TextFormat(quoted, sizeof quoted, "\"%s\"", uninstaller) ||
      !TextFormat(quiet, sizeof quiet, "%s /S", quoted) ||
      !TextFormat(icon, sizeof icon, "%s,0", uninstaller))
    return ERROR_FILENAME_EXCED_RANGE;
  // As people read it: a line feed that setup.vsf left at the end shows as nothing.
  TextFormat(displayName, sizeof displayName, "%s - %s", programName, volumeName);
  size_t length = 0;
  // Control characters become blanks, and length tracks one past the last non-blank. So "Styles -
  // Vol\n" becomes "Styles - Vol " and is cut back to "Styles - Vol".
  for (char* p = displayName; *p; ++p) {
    if (static_cast<unsigned char>(*p) < 0x20) *p = ' ';
    if (*p != ' ') length = static_cast<size_t>(p - displayName) + 1;
  }
  displayName[length] = '\0';
  // Rounds up to whole KiB: 0 bytes gives 0, 1 and 1024 give 1, and 1025 gives 2.
  uint64_t kib = (installedBytes + 1023) / 1024;
  // Values above the DWORD range are clamped to 0xFFFFFFFF.
  DWORD size = kib > 0xFFFFFFFFull ? 0xFFFFFFFFul : static_cast<DWORD>(kib);

  // Each write runs only while every earlier one succeeded, so a failure leaves the later values
  // unwritten.
  LONG status = SetText(key, "DisplayName", displayName);
  if (status == ERROR_SUCCESS) status = SetText(key, "UninstallString", quoted);
  if (status == ERROR_SUCCESS) status = SetText(key, "QuietUninstallString", quiet);
  if (status == ERROR_SUCCESS) status = SetText(key, "DisplayIcon", icon);
  if (status == ERROR_SUCCESS) status = SetText(key, "DisplayVersion", INSTALLER_VERSION_TEXT);
  if (status == ERROR_SUCCESS) status = SetText(key, "Publisher", kPublisher);
  if (status == ERROR_SUCCESS) status = SetText(key, "InstallLocation", home);
  if (status == ERROR_SUCCESS) status = SetNumber(key, "EstimatedSize", size);
  if (status == ERROR_SUCCESS) status = SetNumber(key, "NoModify", 1);
  if (status == ERROR_SUCCESS) status = SetNumber(key, "NoRepair", 1);
  return status;
}

bool RegisterPackage(const char* programName, const char* volumeName, const char* home,
                     uint64_t installedBytes) {
  char entryName[kEntryNameSize];
  char entryKey[kEntryKeySize];
  if (!PackageEntryName(entryName, sizeof entryName, programName, volumeName) ||
      !EntryKey(entryKey, sizeof entryKey, entryName)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  HKEY key;
  // Creates the key or opens an existing one. KEY_WOW64_64KEY puts it in the 64-bit view even when
  // this is a 32-bit process.
  LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, entryKey, 0, nullptr, 0,
                                KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) {
    status = WriteEntryValues(key, programName, volumeName, home, installedBytes);
    RegCloseKey(key);
  }
  // The maker's value is written only once the uninstall entry is complete.
  if (status == ERROR_SUCCESS) {
    status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kMakerKey, 0, nullptr, 0,
                             KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
      status = SetText(key, entryName, home);
      RegCloseKey(key);
    }
  }
  // This is the status of the first failing step; on success the last error becomes ERROR_SUCCESS.
  SetLastError(static_cast<DWORD>(status));
  return status == ERROR_SUCCESS;
}

// The three removals in one registry view (KEY_WOW64_64KEY or KEY_WOW64_32KEY).
static void RemoveEntriesInView(const char* entryName, const char* entryKey, REGSAM view) {
  HKEY key;
  // The two values go first, so they are gone even when the key itself cannot be deleted, for
  // example when it has subkeys.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryKey, 0, KEY_SET_VALUE | view, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, "DisplayName");
    RegDeleteValueA(key, "UninstallString");
    RegCloseKey(key);
  }
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallList, 0, KEY_ALL_ACCESS | view, &key) ==
      ERROR_SUCCESS) {
    // The view argument picks which view's subkey RegDeleteKeyExA deletes.
    RegDeleteKeyExA(key, entryName, view, 0);
    RegCloseKey(key);
  }
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMakerKey, 0, KEY_SET_VALUE | view, &key) ==
      ERROR_SUCCESS) {
    RegDeleteValueA(key, entryName);
    RegCloseKey(key);
  }
}

int RemoveRegistryEntries(const char* programName, const char* volumeName) {
  char entryName[kEntryNameSize];
  char entryKey[kEntryKeySize];
  if (!PackageEntryName(entryName, sizeof entryName, programName, volumeName) ||
      !EntryKey(entryKey, sizeof entryKey, entryName))
    return 1;
  // Whatever registered the package may have been a 32-bit program, whose
  // entries sit in the 32-bit view of the registry.
  RemoveEntriesInView(entryName, entryKey, KEY_WOW64_64KEY);
  RemoveEntriesInView(entryName, entryKey, KEY_WOW64_32KEY);
  // The result is 1 on every path, including a name that does not fit.
  return 1;
}
