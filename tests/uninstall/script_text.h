#pragma once
// The self-removal script as its reader must find it, written out line by line.
#include <string>

// The twenty-five lines, each ended by CR LF; the paths go in exactly as given.
std::string ExpectedScript(const std::string& uninstaller, const std::string& windowsFolder,
                           const std::string& uninstallerFolder, const std::string& scriptPath,
                           int deleteTries = 30);

std::string WindowsFolder();
std::string ScriptPath();  // unvtms.bat in the Windows folder
std::string ShortPath(const std::string& path);
