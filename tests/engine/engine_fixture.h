#pragma once
// A setup medium, a destination folder, host installations and the worker
// globals for one engine test, all cleaned up afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/text.h"
#include "engine/worker.h"
#include "kit/hosts.h"
#include "kit/win_test.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorkerGlobals();
    TextCopy(installerState->sourceFolder, medium_.path().c_str());
    TextCopy(installerState->destinationFolder, destination_.path().c_str());
  }
  void TearDown() override { ResetWorkerGlobals(); }

  std::string LogPath() const { return medium_ / "install.log"; }
  void OpenLog() { installLogFile = fopen(LogPath().c_str(), "a+"); }
  std::string LogBytes() const {
    std::string bytes;
    ReadBytes(LogPath(), &bytes);
    return bytes;
  }
  std::string Status() const {
    char text[kStatusTextSize];
    CopyStatusText(text, sizeof text);
    return text;
  }
  // A source folder beside the executable holding the given files (name, contents).
  std::string MakeSource(const std::string& name,
                         std::initializer_list<std::pair<std::string, std::string>> files) {
    std::string folder = medium_ / name;
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const auto& file : files) WriteBytes(folder + "\\" + file.first, file.second);
    return folder;
  }
  // Sets up a pass the way the pages do, starts the worker and waits for it.
  bool RunPass(bool counting) {
    if (counting) {
      installerState->requiredBytes = 0;
      installerState->fileCount = 0;
    } else {
      installFailed = 0;
      itemCount = 0;
    }
    countOnly = counting ? 1 : 0;
    workerDone = 0;
    if (!StartInstallerWorker()) return false;
    // Only a guard against a hang: the pass itself has no deadline.
    return PumpUntil([] { return workerDone.load(std::memory_order_acquire) == 1; }, 60000);
  }

  ScopedInstallerState state_;
  HostRegistry registry_;
  SharedStyleFolder shared_;
  TempFolder medium_;
  TempFolder destination_;
  TempFolder hosts_;
};
