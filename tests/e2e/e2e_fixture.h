#pragma once
// A setup medium with the freshly built setup.exe, host installations in the
// prefix's registry and the shared style folder, all cleaned up afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "discovery/installations.h"
#include "kit/hosts.h"
#include "kit/win_test.h"
#include "wizard_run.h"

constexpr DWORD kExitTimeoutMs = 60000;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyTo(SetupExePath(), Exe())) << LastErrorText();
    WriteBytes(medium_ / "setup.vsf", "volumeName=Disc 2");
    WriteBytes(medium_ / "license.txt", "Terms of use.");
  }
  std::string Exe() const { return medium_ / "setup.exe"; }
  std::string Host(const std::string& name, int sku, int build) {
    return AddHost(registry_, hosts_ / name, sku, build);
  }
  std::string Source(const std::string& name,
                     std::initializer_list<std::pair<std::string, std::string>> files) {
    std::string folder = medium_ / name;
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const auto& file : files) WriteBytes(folder + "\\" + file.first, file.second);
    return folder;
  }
  std::string Log() const {
    std::string bytes;
    ReadBytes(medium_ / "install.log", &bytes);
    return bytes;
  }
  // The log's paths, one per "*" line.
  std::vector<std::string> LoggedPaths() const {
    std::vector<std::string> paths;
    std::string log = Log();
    for (size_t at = 0; at < log.size();) {
      size_t end = log.find("\r\n", at);
      if (end == std::string::npos) end = log.size();
      if (log[at] == '*') paths.push_back(log.substr(at + 1, end - at - 1));
      at = end + 2;
    }
    return paths;
  }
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

  TempFolder medium_;
  TempFolder hosts_;
  HostRegistry registry_;
  SharedStyleFolder shared_;
};
