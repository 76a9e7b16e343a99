#pragma once
// The installations of the host product Zentaro found at start-up: the
// InstallationTable and the five counters of the InstallerState.
#include <cstdint>

#include "base/installer_state.h"

constexpr int kInstallationTableSize = 128;

constexpr int kSkuStudio = 25;  // Zentaro Studio
constexpr int kSkuHome = 21;    // Zentaro Home

// Build thresholds of the host product.
constexpr int kFirstEligibleBuild = 2436;    // version 4.0: styles can be installed at all
constexpr int kFirstSharedOnlyBuild = 2632;  // no longer takes styles in its own folder
constexpr int kFirstCommonDataBuild = 2654;  // supports the shared style folder

struct InstallationRecord {
  char installFolder[kNameSize];  // ends in a backslash
  int32_t sku;                    // 0: empty entry
  float versionNumber;            // major.minor, e.g. 4.5
  int32_t buildNumber;
};

// Filled from the first entry on, without gaps, once at start-up; read-only after.
extern InstallationRecord installationTable[kInstallationTableSize];

// Fills installationTable and the counters studioCount, homeCount,
// commonDataCount, userDataOnlyCount and eligibleCount of installerState from the
// registered installations of both editions. Returns 1.
int ScanInstallations();

// Records the installation that the registry subkey name stands for ("$" for
// every backslash; the name is converted in place) at the given index. Returns 1
// when recorded, 0 when the folder holds no zentaro.exe.
int AddInstallation(char* subkeyName, int index, int sku);

// 1 when the file or folder can be opened for reading.
int ProbeFile(const char* path);

// Reads major.minor.build from the first line of folder + "version" (the folder
// ends in a backslash). Returns 1 when the file was read, 0 when the fallback was
// used: 4.0 / 2436 when a "styles" entry exists, else 0.0 / 0.
int ReadVersionFile(const char* folder, float* version, int* build);
