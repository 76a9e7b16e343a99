#pragma once
// A setup medium, a destination folder, host installations and the worker
// globals for one engine test, all cleaned up afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/text.h"
#include "engine/worker.h"
#include "kit/medium.h"
#include "kit/processes.h"
#include "kit/state.h"

class EngineTest : public ::testing::Test, protected PassScene {
 protected:
  void SetUp() override {
    ResetWorkerGlobals();
    state_.UseMedium(medium_.path());
    TextCopy(installerState->destinationFolder, destination_.path().c_str());
  }
  void TearDown() override { ResetWorkerGlobals(); }

  void OpenLog() { installLogFile = fopen(LogPath().c_str(), "a+"); }
  std::string Status() const {
    char text[kStatusTextSize];
    CopyStatusText(text, sizeof text);
    return text;
  }
  // Starts a pass the way the pages do and waits for it.
  bool RunPass(bool counting) {
    return (counting ? StartCountingPass() : StartCopyingPass()) && WaitForPass();
  }
  // Only a guard against a hang: the pass itself has no deadline.
  static bool WaitForPass() {
    return PumpUntil([] { return workerDone.load(std::memory_order_acquire) == 1; }, 60000);
  }

  ScratchState state_;
  TempFolder destination_;
};
