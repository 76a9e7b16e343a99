#include "discovery/folders.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "kit/files.h"
#include "kit/hosts.h"
#include "kit/state.h"

namespace {

constexpr char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// ProgramFilesDir as the test wants it; the prefix's own value comes back after.
class DestinationFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCurrentVersion, 0,
                                           KEY_READ | KEY_WRITE, &key_));
    DWORD size = 0;
    had_ = RegQueryValueExA(key_, "ProgramFilesDir", nullptr, &type_, nullptr, &size) ==
           ERROR_SUCCESS;
    if (had_) {
      saved_.resize(size);
      RegQueryValueExA(key_, "ProgramFilesDir", nullptr, &type_, saved_.data(), &size);
    }
  }
  void TearDown() override {
    if (had_)
      RegSetValueExA(key_, "ProgramFilesDir", 0, type_, saved_.data(),
                     static_cast<DWORD>(saved_.size()));
    else
      RegDeleteValueA(key_, "ProgramFilesDir");
    RegCloseKey(key_);
  }
  void SetProgramFiles(const char* value) {
    if (!value) {
      RegDeleteValueA(key_, "ProgramFilesDir");
      return;
    }
    RegSetValueExA(key_, "ProgramFilesDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(strlen(value) + 1));
  }
  std::string Compute(const char* programFiles, const char* volumeName) {
    SetProgramFiles(programFiles);
    TextCopy(installerState->volumeName, volumeName);
    memset(installerState->destinationFolder, 'z', sizeof installerState->destinationFolder);
    EXPECT_EQ(1, ComputeDefaultDestinationFolder());
    return installerState->destinationFolder;
  }
  ScratchState state_;
  HKEY key_ = nullptr;
  bool had_ = false;
  DWORD type_ = REG_SZ;
  std::vector<BYTE> saved_;
};

TEST_F(DestinationFolder, Rules) {
  struct Case {
    const char* programFiles;  // null: value missing
    const char* volumeName;
    const char* expected;
  } cases[] = {
      {"D:\\Apps\\", "Disc 2", "D:\\Apps\\Vantrel\\Zentaro DuvuvUred - Disc 2"},
      {"D:\\Apps", "Disc 2", "D:\\Apps\\Vantrel\\Zentaro DuvuvUred - Disc 2"},
      // One folder under Vantrel whatever setup.vsf holds, with no blank, dot or line end last.
      {"D:\\Apps", "", "D:\\Apps\\Vantrel\\Zentaro DuvuvUred -"},
      {"D:\\Apps", "Disc 2\n", "D:\\Apps\\Vantrel\\Zentaro DuvuvUred - Disc 2"},
      {"D:\\Apps", "x\\..\\..\\..\\Windows", "D:\\Apps\\Vantrel\\Zentaro DuvuvUred - x_.._.._.._Windows"},
      {"D:\\Apps", "a/b:c*d?\"e<f>g|h\ti. . ", "D:\\Apps\\Vantrel\\Zentaro DuvuvUred - a_b_c_d__e_f_g_h i"},
      {"", "Disc 2", "C:\\Program Files\\Vantrel\\Zentaro DuvuvUred - Disc 2"},
      {nullptr, "Disc 2", "C:\\Program Files\\Vantrel\\Zentaro DuvuvUred - Disc 2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Compute(c.programFiles, c.volumeName))
        << (c.programFiles ? c.programFiles : "(missing)") << " / " << c.volumeName;
}

TEST_F(DestinationFolder, OverlongInputNeverOverflows) {
  // A value too long for the buffer is treated as missing.
  std::string longValue = "D:\\" + std::string(400, 'p');
  EXPECT_EQ("C:\\Program Files\\Vantrel\\Zentaro DuvuvUred - Disc 2",
            Compute(longValue.c_str(), "Disc 2"));

  // A volume name that makes the folder too long is cut to what the record holds,
  // and a blank that the cut leaves last goes too.
  std::string volume = std::string(222, 'v') + " " + std::string(800, 'w');
  std::string folder = Compute("D:\\Apps", volume.c_str());
  EXPECT_EQ("D:\\Apps\\Vantrel\\Zentaro DuvuvUred - " + volume.substr(0, 222), folder);

  // A value stored without its terminator still ends where its data ends.
  const char raw[] = {'E', ':', '\\', 'X'};
  RegSetValueExA(key_, "ProgramFilesDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw),
                 sizeof raw);
  TextCopy(installerState->volumeName, "Disc 2");
  ComputeDefaultDestinationFolder();
  EXPECT_STREQ("E:\\X\\Vantrel\\Zentaro DuvuvUred - Disc 2", installerState->destinationFolder);
}

TEST(AppDataStyleFolder, BuiltUnderTheCommonApplicationData) {
  char base[MAX_PATH] = "";
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, base, CSIDL_COMMON_APPDATA, TRUE));
  char out[kFolderSize];
  EXPECT_EQ(out, GetAppDataStyleFolder("Styles", out));
  EXPECT_EQ(std::string(base) + "\\Vantrel\\Zentaro\\Styles", out);
  EXPECT_EQ(out, GetAppDataStyleFolder(nullptr, out));
  EXPECT_EQ(std::string(base) + "\\Vantrel\\Zentaro", out);
  // Nothing below the base is created here.
  SharedStyleFolder shared;
  GetAppDataStyleFolder("Styles", out);
  EXPECT_FALSE(FolderExists(out));

  // A sub-folder that does not fit gives no folder at all rather than a cut one.
  std::string longName(300, 's');
  EXPECT_EQ(nullptr, GetAppDataStyleFolder(longName.c_str(), out));
  EXPECT_STREQ("", out);
}

}  // namespace
