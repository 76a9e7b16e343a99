#pragma once
// A setup medium with the freshly built setup.exe, host installations in the
// prefix's registry and the shared style folder, all cleaned up afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "discovery/installations.h"
#include "kit/medium.h"
#include "kit/processes.h"
#include "kit/wizard_run.h"

constexpr DWORD kExitTimeoutMs = 60000;

class EndToEnd : public ::testing::Test, protected PassScene {
 protected:
  void SetUp() override { ASSERT_TRUE(LayOutMedium(medium_.path())) << LastErrorText(); }
  std::string Exe() const { return medium_ / "setup.exe"; }
  // Every file below a folder, sub-folders included.
  static std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& name : ListNames(folder)) {
      std::string path = folder + "\\" + name;
      if (FolderExists(path)) {
        for (const std::string& inner : FilesBelow(path)) files.push_back(inner);
      } else {
        files.push_back(path);
      }
    }
    return files;
  }
  // A run that is ended by Close, Alt+X or the close box must end with 0.
  static void ExpectExitZero(WizardRun& run, const std::string& what) {
    DWORD code = 0xFFFF;
    ASSERT_TRUE(run.WaitExit(kExitTimeoutMs, &code)) << what << ": still running";
    EXPECT_EQ(0u, code) << what;
  }
};
