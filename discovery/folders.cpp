#include "discovery/folders.h"

#include <shlobj.h>
#include <windows.h>

#include <cstring>

#include "base/code_page.h"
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

void MakeFolderName(char* out, size_t size, const char* text, const char* fallback) {
  if (size == 0) return;
  size_t length = 0;
  for (const char* p = text; *p;) {
    // A character of several bytes stays whole: a second byte of a double-byte
    // code page may look like "\" or "|", and a cut must not split it.
    size_t bytes = CharacterBytes(p);
    if (length + bytes >= size) break;
    if (bytes > 1) {
      memcpy(out + length, p, bytes);
      length += bytes;
      p += bytes;
      continue;
    }
    auto c = static_cast<unsigned char>(*p++);
    out[length++] = c < 0x20 ? ' ' : strchr("\\/:*?\"<>|", c) ? '_' : static_cast<char>(c);
  }
  while (length > 0 && (out[length - 1] == ' ' || out[length - 1] == '.')) --length;
  out[length] = '\0';
  if (length == 0 && fallback && fallback != text) MakeFolderName(out, size, fallback, nullptr);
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

  // The volume name comes from a file beside the executable: whatever it holds,
  // the folder is one folder directly under Vantrel, cut to what the record holds.
  char* destination = installerState->destinationFolder;
  destination[0] = '\0';
  char name[2 * kNameSize + 4];
  TextFormat(name, sizeof name, "%s - %s", installerState->programName,
             installerState->volumeName);
  if (!TextFormat(destination, kFolderSize, "%sVantrel\\", programFiles)) {
    destination[0] = '\0';  // no room for a name: no folder rather than Vantrel itself
    Trace("No destination folder under %s", programFiles);
    return 1;
  }
  char folderName[sizeof name];
  MakeFolderName(folderName, sizeof folderName, name, installerState->programName);
  size_t used = strlen(destination);
  if (!TextAppend(destination, kFolderSize, folderName)) {
    // Cut, and trimmed again: the cut may leave a blank or a dot last.
    MakeFolderName(destination + used, kFolderSize - used, folderName, nullptr);
    if (!destination[used]) destination[0] = '\0';
    Trace("Destination folder cut to %s", destination);
  }
  return 1;
}
