#include "discovery/installations.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/report.h"
#include "base/text.h"

InstallationRecord installationTable[kInstallationTableSize];

static constexpr int kProbePathSize = 260;
static constexpr size_t kVersionTextSize = 16;  // 15 characters and the terminator
static constexpr size_t kBuildTextSize = 5;     // four digits and the terminator

struct EditionKey {
  const char* path;
  int sku;
};

// Studio first: its installations take the first entries of the table.
static const EditionKey kEditionKeys[] = {
    {"Zentaro Studio\\installationPath", kSkuStudio},
    {"Zentaro Home\\installationPath", kSkuHome},
};

int ProbeFile(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);  // folders open as well
  if (file == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(file);
  return 1;
}

int ReadVersionFile(const char* folder, float* version, int* build) {
  char path[kNameSize];
  FILE* file = nullptr;
  if (TextFormat(path, sizeof path, "%sversion", folder)) file = fopen(path, "r");
  if (!file) {
    // Without a version file, a styles folder marks a version 4.0 installation.
    bool hasStyles = TextFormat(path, sizeof path, "%sstyles", folder) &&
                     GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    *version = hasStyles ? 4.0f : 0.0f;
    *build = hasStyles ? kFirstEligibleBuild : 0;
    return 0;
  }

  char line[kNameSize] = "";
  if (!fgets(line, sizeof line, file)) line[0] = '\0';
  fclose(file);

  const char* firstDot = strchr(line, '.');
  const char* secondDot = firstDot ? strchr(firstDot + 1, '.') : nullptr;

  // Without a second "." there is no build: the line is read as a version only,
  // and build 0 keeps the installation out of every install target.
  size_t versionLength = secondDot ? static_cast<size_t>(secondDot - line) : strlen(line);
  if (versionLength >= kVersionTextSize) versionLength = kVersionTextSize - 1;
  char versionText[kVersionTextSize];
  memcpy(versionText, line, versionLength);
  versionText[versionLength] = '\0';
  *version = static_cast<float>(atof(versionText));

  *build = 0;
  if (secondDot) {
    char buildText[kBuildTextSize];
    TextCopy(buildText, secondDot + 1);  // at most four characters
    *build = atoi(buildText);
  }
  return 1;
}

int AddInstallation(char* subkeyName, int index, int sku) {
  for (char* p = subkeyName; *p; ++p)
    if (*p == '$') *p = '\\';

  // A folder too long for the probe path cannot be confirmed: passed over as not found.
  char probePath[kProbePathSize];
  if (!TextFormat(probePath, sizeof probePath, "%szentaro.exe", subkeyName)) return 0;
  if (!ProbeFile(probePath)) return 0;

  float version = 0.0f;
  int build = 0;
  ReadVersionFile(subkeyName, &version, &build);

  InstallationRecord& record = installationTable[index];
  record.sku = sku;
  TextCopy(record.installFolder, subkeyName);
  record.versionNumber = version;
  record.buildNumber = build;

  Trace("Zentaro Installation, sku %d\n\t%s\n\tVersion: %.02f\n\tBuild: %d", sku, subkeyName,
        static_cast<double>(version), build);
  return 1;
}

static void ScanEdition(const EditionKey& edition, int* recorded) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, edition.path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD index = 0;; ++index) {
    char name[kNameSize];
    DWORD nameSize = sizeof name;
    FILETIME written;
    LONG status = RegEnumKeyExA(key, index, name, &nameSize, nullptr, nullptr, nullptr, &written);
    // Any other error would repeat at every later index (a deleted key): stop as well.
    if (status != ERROR_SUCCESS) break;
    if (*recorded >= kInstallationTableSize) continue;
    if (!AddInstallation(name, *recorded, edition.sku)) continue;
    ++*recorded;
    if (edition.sku == kSkuStudio) ++installerState->studioCount;
    if (edition.sku == kSkuHome) ++installerState->homeCount;
  }
  RegCloseKey(key);
}

int ScanInstallations() {
  // Start from nothing, so that a second scan does not count anything twice.
  memset(installationTable, 0, sizeof installationTable);
  installerState->studioCount = 0;
  installerState->homeCount = 0;
  installerState->commonDataCount = 0;
  installerState->userDataOnlyCount = 0;
  installerState->eligibleCount = 0;

  int recorded = 0;
  for (const EditionKey& edition : kEditionKeys) ScanEdition(edition, &recorded);

  for (const InstallationRecord& record : installationTable) {
    if (record.sku == 0) continue;
    if (record.buildNumber >= kFirstCommonDataBuild)
      ++installerState->commonDataCount;
    else
      ++installerState->userDataOnlyCount;
    if (record.buildNumber >= kFirstEligibleBuild) ++installerState->eligibleCount;
  }

  Trace("%d installations found that support common application data folder",
        installerState->commonDataCount);
  Trace("%d installations found that only support user application data folder",
        installerState->userDataOnlyCount);
  return 1;
}
