#pragma once
// A medium folder, an installer state pointing at it, and the installer window.
#include <gtest/gtest.h>

#include <string>

#include "pages/pages.h"
#include "shell/installer_window.h"
#include "shell/page_frame.h"
#include "support/ui_test.h"
#include "support/win_test.h"

class Wizard : public ::testing::Test {
 protected:
  Wizard() : state_(medium_.path()) {}
  ~Wizard() override {
    if (installerWindow) DestroyWindow(installerWindow);
  }
  void Open() { ASSERT_EQ(1, CreateInstallerWindow()); }
  HWND Page() { return InstallerInfo() ? InstallerInfo()->currentPage : nullptr; }
  WindowInfo* Info() { return PageInfo(Page()); }
  // The page painted into a canvas of its size, as WM_PAINT would paint it.
  void PaintInto(Canvas& canvas) {
    SendMessageA(Page(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  }
  SIZE PageSize() {
    RECT client;
    GetClientRect(Page(), &client);
    return SIZE{client.right, client.bottom};
  }
  RECT PlaceOf(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, Page(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  TempFolder medium_;
  UiState state_;
};
