/*
 * Builds, apart from the production formatter, the exact bytes the self-removal script should
 * hold. It also gives the Windows folder, the script's path in that folder and a path's 8.3 form,
 * which the tests use to fill that script in.
 */
#include "script_text.h"

#include <windows.h>

#include <vector>

std::string ExpectedScript(const std::string& uninstaller, const std::string& windowsFolder,
                           const std::string& uninstallerFolder, const std::string& scriptPath,
                           int deleteTries) {
  // These lines mirror the production format line by line but leave out the maker-folder rmdir
  // line. The result therefore matches only scripts for an uninstaller whose parent folder is not
  // the maker's. The paths must be passed in already percent-doubled.
  const std::vector<std::string> lines = {
      "@echo off",
      "chcp " + std::to_string(GetACP()) + " > nul",
      "set /a unvtms_tries=0",
      ":aa",
      "if %unvtms_tries% geq " + std::to_string(deleteTries) + " goto bb",
      "set /a unvtms_tries+=1",
      "if %unvtms_tries% gtr 1 ping -n 2 127.0.0.1 > nul",
      "del \"" + uninstaller + "\"",
      "if exist \"" + uninstaller + "\" goto aa",
      ":bb",
      "cd \"" + windowsFolder + "\" > nul",
      "cls",
      "echo [==================================================================]",
      "echo [                                                                  ]",
      "echo [               Program successfully uninstalled                   ]",
      "echo [                                                                  ]",
      "echo [             Even though the process is complete,                 ]",
      "echo [          Windows sometimes leaves this window open               ]",
      "echo [                                                                  ]",
      "echo [          You can close this window by pressing ALT+F4            ]",
      "echo [                                                                  ]",
      "echo [==================================================================]",
      "echo (Note: The following errors are normal in this window.)",
      "rmdir \"" + uninstallerFolder + "\" > nul",
      "del \"" + scriptPath + "\" > nul",
      "",
  };
  std::string script;
  // The final empty entry becomes the trailing blank CR LF line.
  for (const std::string& line : lines) script += line + "\r\n";
  return script;
}

std::string WindowsFolder() {
  char folder[MAX_PATH];
  // The returned length excludes the NUL; on failure it is 0 and the string comes back empty.
  UINT length = GetWindowsDirectoryA(folder, sizeof folder);
  return std::string(folder, length);
}

std::string ScriptPath() { return WindowsFolder() + "\\unvtms.bat"; }

std::string ShortPath(const std::string& path) {
  char shortPath[1024];
  DWORD length = GetShortPathNameA(path.c_str(), shortPath, sizeof shortPath);
  // When the call fails or the short form would not fit, the path comes back unchanged.
  if (length == 0 || length >= sizeof shortPath) return path;
  return std::string(shortPath, length);
}
