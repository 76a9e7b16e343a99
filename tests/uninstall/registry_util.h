#pragma once
// HKEY_LOCAL_MACHINE as the package's registration leaves it, and ways to look.
#include <windows.h>

#include <string>

// Inline, so that other files' constants built from them see them initialised.
inline const std::string kUninstallList =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline const std::string kMakerKey = "SOFTWARE\\Vantrel Contentries";

// In the 64-bit view, or in the view given (KEY_WOW64_32KEY).
bool SetValue(const std::string& key, const std::string& name, const std::string& data,
              REGSAM view = 0);
bool ValueExists(const std::string& key, const std::string& name, REGSAM view = 0);
// A text value as it stands, a DWORD in decimal; "(none)" when there is none.
std::string ValueText(const std::string& key, const std::string& name);
bool KeyExists(const std::string& key, REGSAM view = 0);
// Deletes the key with everything below it; true when it is gone.
bool DeleteKeyTree(const std::string& key, REGSAM view);

// Gives everyone exactly these rights on the key (a protected DACL).
bool SetKeyAccess(const std::string& key, DWORD rights);

// The entry key cannot be deleted (it has a subkey) and neither it nor the
// maker's key lets anyone change a value, as for a user without the rights.
bool RefuseChanges(const std::string& entry);
void AllowChanges(const std::string& entry);
