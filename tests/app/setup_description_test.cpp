#include "app/setup_description.h"

#include <gtest/gtest.h>

#include <string>

#include "base/installer_state.h"
#include "kit/files.h"
#include "kit/processes.h"
#include "kit/state.h"

namespace {

// Each test gets a fresh record pointing at a temporary medium folder.
class SetupDescription : public ::testing::Test {
 protected:
  void SetUp() override { state_.UseMedium(medium_.path()); }
  void TearDown() override { quitting = 0; }
  std::string Read(const std::string& contents) {
    memset(installerState->volumeName, 0, sizeof installerState->volumeName);
    EXPECT_TRUE(WriteBytes(medium_ / "setup.vsf", contents));
    EXPECT_EQ(1, ReadSetupDescription());
    return installerState->volumeName;
  }
  TempFolder medium_;
  ScratchState state_;
};

struct Case {
  const char* contents;
  const char* volumeName;
};

TEST_F(SetupDescription, LineRules) {
  const Case cases[] = {
      {"volumeName=Disc 2", "Disc 2"},
      {"volumeName=Disc 2\n", "Disc 2\n"},
      {"volumeName=Disc 2\r\n", "Disc 2\n"},  // text stream: CR LF arrives as LF
      {"volumeName=A=B", "A=B"},
      {"VolumeName=Disc 2\n", ""},
      {"volumeName =Disc 2\n", ""},
      {" volumeName=Disc 2\n", ""},
      {"volumeName=One\nother=x\nvolumeName=Two", "Two"},
      {"", ""},
      {"no equals sign here\n", ""},
      {"volumeName\n", ""},
      {"volumeName=\n", "\n"},
      {"title=Styles\nvolumeName=Disc 3\n\n", "Disc 3\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.volumeName, Read(c.contents)) << "file: " << c.contents;
  }
}

TEST_F(SetupDescription, BadInputNeverOverflows) {
  // A 100 kB line is read in pieces of 1023 characters, each a line of its own:
  // a piece that happens to start with the key counts.
  std::string longLine = "volumeName=" + std::string(100000, 'x') + "\n";
  std::string value = Read(longLine);
  EXPECT_EQ(1012u, value.size());  // 1023 minus the 11 characters of the key and "="
  EXPECT_EQ(std::string(1012, 'x'), value);

  std::string piece = std::string(1023, 'y') + "volumeName=Hidden\n";
  EXPECT_EQ("Hidden\n", Read(piece));

  std::string binary;
  for (int i = 1; i < 256; ++i)
    if (i != 0x1A) binary += static_cast<char>(i);  // Ctrl-Z ends a text stream
  EXPECT_EQ("", Read(binary));

  // A NUL byte ends the line as far as the rules can see it.
  EXPECT_EQ("Di", Read(std::string("volumeName=Di\0sc\n", 17)));
  EXPECT_EQ("\xff\xfe", Read("volumeName=\xff\xfe"));
}

TEST_F(SetupDescription, MissingFileIsReportedWithItsFullPath) {
  BoxWatcher watcher(AlwaysPress(IDOK));
  EXPECT_EQ(0, ReadSetupDescription());
  ASSERT_TRUE(watcher.WaitForBoxes(1, 10000));
  SeenBox box = watcher.Boxes()[0];
  EXPECT_EQ("Error", box.caption);
  EXPECT_EQ("Could not open file " + medium_.path() + "\\setup.vsf\n" +
                SystemText(ERROR_FILE_NOT_FOUND),
            box.text);
  EXPECT_EQ(1, quitting);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "Shutdown posts the quit";
  EXPECT_EQ(0u, msg.wParam);
}

}  // namespace
