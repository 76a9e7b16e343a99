#pragma once
// The package as Windows lists it: its uninstall entry, which Settings (Apps &
// features), the Control Panel and fleet tools read, and the maker's value, both
// under HKEY_LOCAL_MACHINE and named "<programName> - <volumeName>", the name the
// uninstaller forms from the setup.vsf beside it.
#include <cstddef>
#include <cstdint>

// "<programName> - <volumeName>" as it stands, a line feed included; a
// backslash, which would make it a path of keys, becomes "_". False when it does
// not fit (a cut name could be another package's).
bool PackageEntryName(char* out, size_t size, const char* programName, const char* volumeName);

// Writes the uninstall entry in the 64-bit view for the uninstaller in home
// (home\uninstall.exe): DisplayName, UninstallString, QuietUninstallString (with
// /S), DisplayIcon, DisplayVersion, Publisher, InstallLocation, EstimatedSize
// (installedBytes in KiB), NoModify and NoRepair; and the maker's value, which
// holds home. False, with the registry's status as the last error, when any of
// them could not be written.
bool RegisterPackage(const char* programName, const char* volumeName, const char* home,
                     uint64_t installedBytes);

// Deletes the package's uninstall entry and its value under the maker's key in
// HKEY_LOCAL_MACHINE, in its 64-bit and its 32-bit view; keys that do not open
// are passed over. Returns 1.
int RemoveRegistryEntries(const char* programName, const char* volumeName);
