/*
 * Reads setup.vsf from the source folder line by line and keeps the value of its volumeName key in
 * installerState. ReadSetupDescription recodes each line to the process code page before passing
 * it to ApplySetupLine. ApplySetupLine splits a line at its first '=' and copies the value only on
 * an exact key match, so a later volumeName line overwrites an earlier one. When the file cannot
 * be opened, the failure is reported and Shutdown is called.
 */
#include "app/setup_description.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/code_page.h"
#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"

static constexpr char kVolumeNameKey[] = "volumeName";

void ApplySetupLine(const char* line, char* volumeName, int volumeNameSize) {
  char key[kNameSize];
  const char* equals = strchr(line, '=');
  const char* value = "";
  if (equals) {
    size_t keyLength = static_cast<size_t>(equals - line);
    // An over-long key is cut to 1023 bytes and still compared, so it can never match.
    if (keyLength >= sizeof key) keyLength = sizeof key - 1;
    memcpy(key, line, keyLength);
    key[keyLength] = '\0';
    value = equals + 1;
  } else {
    // A line without '=' is all key, and its value stays empty.
    TextCopy(key, line);
  }
  // Exact and case-sensitive; blanks around the key are part of it.
  if (strcmp(key, kVolumeNameKey) == 0) TextCopy(volumeName, volumeNameSize, value);
}

int ReadSetupDescription() {
  char path[kNameSize];
  TextFormat(path, sizeof path, "%s\\setup.vsf", installerState->sourceFolder);

  FILE* file = fopen(path, "r");
  if (!file) {
    DWORD openError = GetLastError();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // SetCursor may change the last error, so it is saved first and set again.
    SetLastError(openError);  // the report carries the open's system text
    ReportError(kTextCouldNotOpenFile, path);
    Shutdown();
    return 0;
  }

  char line[kNameSize];
  // Each byte of the older code page gives at most one character of at most three UTF-8 bytes.
  char recoded[3 * kNameSize];  // a line written in an older code page, in UTF-8
  // A line longer than the buffer arrives in pieces, and each piece is applied on its own.
  while (fgets(line, sizeof line, file))
    ApplySetupLine(TextInProcessCodePage(line, recoded, sizeof recoded),
                   installerState->volumeName, sizeof installerState->volumeName);
  fclose(file);

  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  return 1;
}
