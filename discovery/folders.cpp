#include "discovery/folders.h"

#include <shlobj.h>
#include <windows.h>

#include <cstring>

#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"

static constexpr char kFallbackProgramFiles[] = "C:\\Program Files";

char* GetAppDataStyleFolder(const char* subFolder, char* out) {
  out[0] = '\0';
  char base[MAX_PATH] = "";
  if (!SHGetSpecialFolderPathA(nullptr, base, CSIDL_COMMON_APPDATA, TRUE)) return nullptr;

  // A cut folder would name some other folder: refuse it whole.
  bool fits = TextCopy(out, kFolderSize, base) && TextAppend(out, kFolderSize, "\\Vantrel") &&
              TextAppend(out, kFolderSize, "\\Zentaro");
  if (fits && subFolder)
    fits = TextAppend(out, kFolderSize, "\\") && TextAppend(out, kFolderSize, subFolder);
  if (!fits) {
    out[0] = '\0';
    return nullptr;
  }
  return out;
}

int ComputeDefaultDestinationFolder() {
  char programFiles[kFolderSize] = "";
  HKEY key;
  if (RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", &key) !=
      ERROR_SUCCESS) {
    ReportError("%s", kTextNoProgramFiles);
  } else {
    // One byte is kept back so that a value stored without its terminator still
    // ends; a value too long for the buffer counts as missing.
    DWORD size = sizeof programFiles - 1;
    if (RegQueryValueExA(key, "ProgramFilesDir", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(programFiles), &size) != ERROR_SUCCESS)
      programFiles[0] = '\0';
    programFiles[sizeof programFiles - 1] = '\0';
    RegCloseKey(key);
  }

  if (programFiles[0] == '\0') {
    Trace("PROGRAMS NOT DEFINED");
    TextCopy(programFiles, kFallbackProgramFiles);
  }
  size_t length = strlen(programFiles);
  if (programFiles[length - 1] != '\\') TextAppend(programFiles, "\\");

  // Too long for the record: the folder is cut to what the record holds.
  if (!TextFormat(installerState->destinationFolder, sizeof installerState->destinationFolder,
                  "%sVantrel\\%s - %s", programFiles, installerState->programName,
                  installerState->volumeName))
    Trace("Destination folder cut to %s", installerState->destinationFolder);
  return 1;
}
