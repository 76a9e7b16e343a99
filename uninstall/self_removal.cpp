#include "uninstall/self_removal.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/code_page.h"
#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"

// A file that stays locked (a scan, a share without delete rights) must not keep
// cmd spinning: a second's pause (ping, a program every Windows has, which costs
// no CPU) before each retry, and after the last try on to the folder and itself.
// Wine's cmd reads every line in the OEM code page whatever chcp says, so under
// Wine only names of that code page (and 8.3 names) pass; Windows honours it.
static constexpr char kScriptFormat[] =
    "@echo off\r\n"
    "chcp %u > nul\r\n"
    "set /a unvtms_tries=0\r\n"
    ":aa\r\n"
    "if %%unvtms_tries%% geq %d goto bb\r\n"
    "set /a unvtms_tries+=1\r\n"
    "if %%unvtms_tries%% gtr 1 ping -n 2 127.0.0.1 > nul\r\n"
    "del \"%s\"\r\n"
    "if exist \"%s\" goto aa\r\n"
    ":bb\r\n"
    "cd \"%s\" > nul\r\n"
    "cls\r\n"
    "echo [==================================================================]\r\n"
    "echo [                                                                  ]\r\n"
    "echo [               Program successfully uninstalled                   ]\r\n"
    "echo [                                                                  ]\r\n"
    "echo [             Even though the process is complete,                 ]\r\n"
    "echo [          Windows sometimes leaves this window open               ]\r\n"
    "echo [                                                                  ]\r\n"
    "echo [          You can close this window by pressing ALT+F4            ]\r\n"
    "echo [                                                                  ]\r\n"
    "echo [==================================================================]\r\n"
    "echo (Note: The following errors are normal in this window.)\r\n"
    "rmdir \"%s\" > nul\r\n"
    "%s"
    "del \"%s\" > nul\r\n"
    "\r\n";

// The maker's folder, removed after the uninstaller's when that was the last in it.
static constexpr char kMakerFolderName[] = "Vantrel";
static constexpr char kMakerLineFormat[] = "rmdir \"%s\" > nul\r\n";

// Room for a 1024-character path with every character doubled.
static constexpr int kEscapedSize = 2 * kNameSize;

bool EscapeScriptPath(char* out, size_t size, const char* path) {
  if (size == 0) return false;
  size_t used = 0;
  for (const char* p = path; *p; ++p) {
    size_t need = *p == '%' ? 2 : 1;
    if (used + need >= size) {
      out[used] = '\0';
      return false;
    }
    out[used++] = *p;
    if (*p == '%') out[used++] = '%';
  }
  out[used] = '\0';
  return true;
}

bool FormatSelfRemovalScript(char* script, size_t size, const char* uninstallerPath,
                             const char* windowsFolder, const char* uninstallerFolder,
                             const char* scriptPath, int deleteTries) {
  char uninstaller[kEscapedSize];
  char windows[kEscapedSize];
  char folder[kEscapedSize];
  char self[kEscapedSize];
  bool fits = EscapeScriptPath(uninstaller, sizeof uninstaller, uninstallerPath) &&
              EscapeScriptPath(windows, sizeof windows, windowsFolder) &&
              EscapeScriptPath(folder, sizeof folder, uninstallerFolder) &&
              EscapeScriptPath(self, sizeof self, scriptPath);
  if (!fits) {
    if (size > 0) script[0] = '\0';
    return false;
  }
  // Only a folder of the maker's own name (Program Files\Vantrel): the folder
  // above any other uninstaller's (a medium's) is none of ours.
  char parent[kEscapedSize];
  TextCopy(parent, folder);
  char* cut = strrchr(parent, '\\');
  if (cut) *cut = '\0';
  const char* parentName = strrchr(parent, '\\');
  char maker[kEscapedSize + 32] = "";
  if (cut && parentName && ComparePathText(parentName + 1, kMakerFolderName) == 0)
    TextFormat(maker, sizeof maker, kMakerLineFormat, parent);
  return TextFormat(script, size, kScriptFormat, GetACP(), deleteTries, uninstaller, uninstaller,
                    windows, folder, maker, self);
}

void ShortOrLongPath(char* out, size_t size, const char* path) {
  DWORD length = GetShortPathNameA(path, out, static_cast<DWORD>(size));
  // Volumes without 8.3 names fail or hand back the long path; a cut answer is no path.
  if (length == 0 || length >= size) TextCopy(out, size, path);
}

// Runs the script through the system's cmd.exe, hidden, in the Windows folder:
// a script whose working folder is the uninstaller's could not remove that
// folder, and its "cd" does not change the drive when Windows is on another one.
static void StartScriptHidden(const char* scriptPath, const char* windowsFolder) {
  char shell[kNameSize];
  UINT length = GetSystemDirectoryA(shell, sizeof shell);
  if (length == 0 || length >= sizeof shell || !TextAppend(shell, "\\cmd.exe")) return;
  char command[kNameSize * 2];
  if (!TextFormat(command, sizeof command, "cmd.exe /c \"%s\"", scriptPath)) return;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process = {};
  if (CreateProcessA(shell, command, nullptr, nullptr, FALSE, 0, nullptr,
                     windowsFolder[0] ? windowsFolder : nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

int WriteSelfRemovalScript() {
  char uninstallerPath[kNameSize];
  char uninstallerShort[kNameSize];
  char folderShort[kNameSize];
  char windowsFolder[kNameSize];
  char scriptPath[kNameSize];
  char scriptShort[kNameSize];

  TextFormat(uninstallerPath, sizeof uninstallerPath, "%s\\uninstall.exe",
             installerState->destinationFolder);
  ShortOrLongPath(uninstallerShort, sizeof uninstallerShort, uninstallerPath);
  ShortOrLongPath(folderShort, sizeof folderShort, installerState->destinationFolder);
  UINT windowsLength = GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
  if (windowsLength == 0 || windowsLength >= sizeof windowsFolder) windowsFolder[0] = '\0';
  TextFormat(scriptPath, sizeof scriptPath, "%s\\unvtms.bat", windowsFolder);

  char script[kScriptSize];
  bool formatted = FormatSelfRemovalScript(script, sizeof script, uninstallerShort, windowsFolder,
                                           folderShort, scriptPath, kScriptDeleteTries);
  if (!formatted) SetLastError(ERROR_FILENAME_EXCED_RANGE);  // a cut path would name another file

  // Binary: the bytes already hold their CR LF line ends.
  FILE* file = formatted ? fopen(scriptPath, "wb") : nullptr;
  if (!file) {
    ReportError("%s", kTextScriptUnwritable);
    return 3;
  }
  // A script cut short by a full disk could stop anywhere (a cut "rmdir" path
  // names another folder): it is removed, not started. Only the stream's error
  // flag tells of a failed write, and the buffer reaches the file at the latest
  // at the close.
  size_t length = strlen(script);
  bool written = fwrite(script, 1, length, file) == length;
  written = fflush(file) == 0 && !ferror(file) && written;
  DWORD writeError = GetLastError();
  written = fclose(file) == 0 && written;
  if (!written) {
    DeleteFileA(scriptPath);
    Trace("ERROR: could not write %s (error %lu); not started", scriptPath,
          static_cast<unsigned long>(writeError));
    return 3;
  }

  // The script's "del" refuses a read-only uninstaller (one copied from a disc)
  // and would loop for ever.
  DWORD attributes = GetFileAttributesA(uninstallerPath);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(uninstallerPath, attributes & ~FILE_ATTRIBUTE_READONLY);

  ShortOrLongPath(scriptShort, sizeof scriptShort, scriptPath);
  StartScriptHidden(scriptShort, windowsFolder);
  return 1;
}
