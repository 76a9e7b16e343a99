#include "uninstall/self_removal.h"

#include <gtest/gtest.h>

#include <string>

#include "base/installer_state.h"
#include "base/text.h"

#include "kit/files.h"
#include "kit/processes.h"
#include "kit/state.h"
#include "script_text.h"

namespace {

constexpr DWORD kScriptTimeoutMs = 30000;

TEST(SelfRemovalScript, BytesForEachKindOfPath) {
  struct Case {
    const char* uninstaller;
    const char* windowsFolder;
    const char* folder;
    const char* script;
    // What cmd must read: percent signs doubled, nothing else touched.
    const char* uninstallerInScript;
    const char* folderInScript;
  } cases[] = {
      {"C:\\PROG~FBU\\UNINST~1.EXE", "C:\\windows", "C:\\PROG~FBU", "C:\\windows\\unvtms.bat",
       "C:\\PROG~FBU\\UNINST~1.EXE", "C:\\PROG~FBU"},
      // A volume without 8.3 names: the long paths, blanks, "&" and "%" and all.
      {"D:\\Disc 2 & 100% Styles\\uninstall.exe", "C:\\Win Dir", "D:\\Disc 2 & 100% Styles",
       "C:\\Win Dir\\unvtms.bat", "D:\\Disc 2 & 100%% Styles\\uninstall.exe",
       "D:\\Disc 2 & 100%% Styles"},
      {"E:\\%a%\\uninstall.exe", "C:\\windows", "E:\\%a%", "C:\\windows\\unvtms.bat",
       "E:\\%%a%%\\uninstall.exe", "E:\\%%a%%"},
  };
  for (const Case& c : cases) {
    char script[kScriptSize];
    ASSERT_TRUE(FormatSelfRemovalScript(script, sizeof script, c.uninstaller, c.windowsFolder,
                                        c.folder, c.script));
    EXPECT_EQ(ExpectedScript(c.uninstallerInScript, c.windowsFolder, c.folderInScript, c.script),
              std::string(script))
        << c.uninstaller;
  }
}

TEST(SelfRemovalScript, TooSmallBufferIsRefusedAndTerminated) {
  char script[64];
  memset(script, 'x', sizeof script);
  EXPECT_FALSE(FormatSelfRemovalScript(script, sizeof script, "C:\\A\\uninstall.exe",
                                       "C:\\windows", "C:\\A", "C:\\windows\\unvtms.bat"));
  EXPECT_LT(strnlen(script, sizeof script), sizeof script);
}

TEST(SelfRemovalScript, PercentSignsAreDoubledWithinBounds) {
  struct Case {
    const char* path;
    size_t size;
    const char* out;
    bool fits;
  } cases[] = {
      {"", 8, "", true},         {"C:\\a%b", 16, "C:\\a%%b", true},
      {"%%", 5, "%%%%", true},   {"%%", 4, "%%", false},
      {"a%b", 4, "a%%", false},  {"a%b", 3, "a", false},  // a doubled sign is never split
      {"abc", 3, "ab", false},
  };
  for (const Case& c : cases) {
    char out[32];
    EXPECT_EQ(c.fits, EscapeScriptPath(out, c.size, c.path)) << c.path << " in " << c.size;
    EXPECT_STREQ(c.out, out) << c.path << " in " << c.size;
  }
}

TEST(SelfRemovalScript, ShortFormOrTheLongPath) {
  TempFolder temp;
  std::string folder = temp / "Disc 2 & 100% Styles";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << LastErrorText();
  char out[1024];
  ShortOrLongPath(out, sizeof out, folder.c_str());
  EXPECT_EQ(ShortPath(folder), out);
  std::string missing = temp / "no such folder";
  ShortOrLongPath(out, sizeof out, missing.c_str());
  EXPECT_EQ(missing, out);
  ShortOrLongPath(out, 8, folder.c_str());  // no room for the short form either
  EXPECT_EQ(folder.substr(0, 7), out);
}

// The script as written for a volume without short names, run by the real cmd.exe.
TEST(SelfRemovalScript, LongQuotedPathsWorkInCmd) {
  for (bool otherFile : {false, true}) {
    TempFolder temp;
    std::string folder = temp / "Disc 2 & 100% Styles";
    std::string uninstaller = folder + "\\uninstall.exe";
    std::string script = temp / "run script.bat";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << LastErrorText();
    ASSERT_TRUE(WriteBytes(uninstaller, "MZ"));
    if (otherFile) {
      ASSERT_TRUE(WriteBytes(folder + "\\left.txt", "kept"));
    }
    // Look-alikes that an unquoted or unescaped path would hit instead.
    std::string lookAlike = temp / "Disc 2 & 100 Styles";
    ASSERT_TRUE(CreateDirectoryA(lookAlike.c_str(), nullptr)) << LastErrorText();
    ASSERT_TRUE(WriteBytes(lookAlike + "\\uninstall.exe", "MZ"));
    ASSERT_TRUE(WriteBytes(temp / "Disc", "x"));
    ASSERT_TRUE(WriteBytes(temp / "2", "x"));

    char text[kScriptSize];
    ASSERT_TRUE(FormatSelfRemovalScript(text, sizeof text, uninstaller.c_str(),
                                        WindowsFolder().c_str(), folder.c_str(), script.c_str()));
    ASSERT_TRUE(WriteBytes(script, text));
    std::string cmd = WindowsFolder() + "\\system32\\cmd.exe";
    ProcessResult run = RunProcess(cmd, "/c \"" + script + "\"", temp.path(), kScriptTimeoutMs);
    ASSERT_TRUE(run.started) << LastErrorText();
    ASSERT_TRUE(run.exited) << "the script still loops";

    EXPECT_FALSE(FileExists(uninstaller));
    EXPECT_EQ(otherFile, FolderExists(folder));
    EXPECT_FALSE(FileExists(script));
    EXPECT_TRUE(FileExists(lookAlike + "\\uninstall.exe"));
    EXPECT_TRUE(FileExists(temp / "Disc"));
    EXPECT_TRUE(FileExists(temp / "2"));
  }
}

// Where the Windows folder refuses the script, the user is told.
TEST(SelfRemovalScript, UnwritableScriptIsReported) {
  TempFolder temp;
  DeleteFileA(ScriptPath().c_str());
  ASSERT_TRUE(CreateDirectoryA(ScriptPath().c_str(), nullptr)) << LastErrorText();
  ScratchState state;
  TextCopy(state->destinationFolder, temp.path().c_str());

  BoxWatcher watcher(AlwaysPress(IDOK));
  int result = WriteSelfRemovalScript();
  RemoveDirectoryA(ScriptPath().c_str());

  EXPECT_EQ(3, result);
  ASSERT_TRUE(watcher.WaitForBoxes(1, 10000));
  EXPECT_EQ("Error", watcher.Boxes()[0].caption);
  EXPECT_EQ("Could not open uninstall file for writing\n" + SystemText(ERROR_ACCESS_DENIED),
            watcher.Boxes()[0].text);
}

}  // namespace
