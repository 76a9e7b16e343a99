/*
 * Checks the self-removal script from several sides: its formatted bytes against ExpectedScript,
 * the size limits of EscapeScriptPath and ShortOrLongPath, and real runs by cmd.exe against tricky
 * paths and a held uninstaller. It also checks the two ways WriteSelfRemovalScript fails, a full
 * disk and a blocked script path, where it returns 3 and either logs or shows the error.
 */
#include "uninstall/self_removal.h"

#include <gtest/gtest.h>

#include <string>

#include "base/installer_state.h"
#include "base/run_log.h"
#include "base/text.h"

#include "kit/drive.h"
#include "kit/files.h"
#include "kit/processes.h"
#include "kit/state.h"
#include "script_text.h"

namespace {

// The longest a script run may take before the test counts it as still looping.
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
    // The same buffer size that WriteSelfRemovalScript uses.
    char script[kScriptSize];
    ASSERT_TRUE(FormatSelfRemovalScript(script, sizeof script, c.uninstaller, c.windowsFolder,
                                        c.folder, c.script, kScriptDeleteTries));
    // Only the uninstaller and folder columns carry percent signs. The Windows folder and the
    // script path hold none, so their raw forms are also what the script contains.
    EXPECT_EQ(ExpectedScript(c.uninstallerInScript, c.windowsFolder, c.folderInScript, c.script),
              std::string(script))
        << c.uninstaller;
  }
}

TEST(SelfRemovalScript, TooSmallBufferIsRefusedAndTerminated) {
  char script[64];
  // The buffer is filled with 'x' so that a missing terminator would show up as strnlen reaching
  // the full 64.
  memset(script, 'x', sizeof script);
  EXPECT_FALSE(FormatSelfRemovalScript(script, sizeof script, "C:\\A\\uninstall.exe",
                                       "C:\\windows", "C:\\A", "C:\\windows\\unvtms.bat",
                                       kScriptDeleteTries));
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
    // Every size in the table is at most 16, so each call stays inside the 32-byte array.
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
  // For an existing folder the result matches GetShortPathNameA's answer, or the long path where
  // the volume gives none.
  EXPECT_EQ(ShortPath(folder), out);
  std::string missing = temp / "no such folder";
  ShortOrLongPath(out, sizeof out, missing.c_str());
  // For a missing path GetShortPathNameA fails, so the long path is copied.
  EXPECT_EQ(missing, out);
  ShortOrLongPath(out, 8, folder.c_str());  // no room for the short form either
  // When neither form fits, the long path is cut to size - 1 characters plus the NUL: here the
  // first 7.
  EXPECT_EQ(folder.substr(0, 7), out);
}

// The script as written for a volume without short names, run by the real cmd.exe,
// also while another program holds the uninstaller open (deleting it fails).
TEST(SelfRemovalScript, LongQuotedPathsWorkInCmd) {
  struct Case {
    bool otherFile;
    DWORD heldMs;  // 1500: the pauses keep it trying; INFINITE: it gives up, and still ends
  } cases[] = {{false, 0}, {true, 0}, {false, 1500}, {false, INFINITE}};
  for (const Case& c : cases) {
    // The uninstaller is expected to go in every case except the one where it is held open
    // forever.
    bool removed = c.heldMs != INFINITE;
    TempFolder temp;
    std::string folder = temp / "Disc 2 & 100% Styles";
    std::string uninstaller = folder + "\\uninstall.exe";
    std::string script = temp / "run script.bat";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << LastErrorText();
    ASSERT_TRUE(WriteBytes(uninstaller, "MZ"));
    if (c.otherFile) {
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
                                        WindowsFolder().c_str(), folder.c_str(), script.c_str(),
                                        removed ? kScriptDeleteTries : 3));  // not a real minute
    ASSERT_TRUE(WriteBytes(script, text));
    // Sharing only reads makes the script's del fail for as long as this handle stays open.
    HANDLE held = CreateFileA(uninstaller.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held) << LastErrorText();
    if (!c.heldMs) CloseHandle(held);
    PROCESS_INFORMATION run;
    ASSERT_TRUE(StartProcess(WindowsFolder() + "\\system32\\cmd.exe", "/c \"" + script + "\"",
                             temp.path(), &run)) << LastErrorText();
    // Released after 1.5 seconds, while the script is still in its retry loop.
    if (c.heldMs && c.heldMs != INFINITE) Sleep(c.heldMs), CloseHandle(held);
    DWORD code;
    bool exited = EndProcess(&run, kScriptTimeoutMs, &code);
    // Checked before the forever-held handle is closed, so the result shows what the finished
    // script left.
    bool uninstallerLeft = FileExists(uninstaller);
    if (c.heldMs == INFINITE) CloseHandle(held);
    ASSERT_TRUE(exited) << "the script still loops";

    EXPECT_EQ(!removed, uninstallerLeft) << c.heldMs;
    // rmdir fails on a folder that is not empty, so the folder stays when left.txt or the
    // undeleted uninstaller is still in it.
    EXPECT_EQ(c.otherFile || !removed, FolderExists(folder));
    // In every case the script deletes itself as its last step.
    EXPECT_FALSE(FileExists(script));
    EXPECT_TRUE(FileExists(lookAlike + "\\uninstall.exe"));
    EXPECT_TRUE(FileExists(temp / "Disc"));
    EXPECT_TRUE(FileExists(temp / "2"));
  }
}

// A real full disk under the script's real name: unvtms.bat a link to the small drive.
TEST(SelfRemovalScript, ScriptCutShortByAFullDiskIsNotStarted) {
  SmallDrive drive;
  if (!drive.ready()) GTEST_SKIP() << drive.Skipped("ScriptCutShortByAFullDiskIsNotStarted");
  std::string target = drive.Folder() + "\\unvtms.bat";
  ASSERT_TRUE(WriteBytes(target, ""));
  TempFolder temp;
  // Writes to the script's real path go through this link and land on the full small drive.
  const std::string link = UnixPath(ScriptPath());
  DeleteFileA(ScriptPath().c_str());
  ASSERT_TRUE(RunUnix("ln -sf " + UnixPath(target) + " " + link));
  // No free space is left, so the write or the flush fails.
  ASSERT_TRUE(drive.FillLeaving(0)) << LastErrorText();
  ScratchState state;
  // The uninstaller is looked for in the temp folder, so the real installation is not touched.
  TextCopy(state->destinationFolder, temp.path().c_str());
  // The log is opened so that the Trace line from WriteSelfRemovalScript is captured in run.log.
  ASSERT_TRUE(OpenRunLog((temp / "run.log").c_str(), "uninstall.exe", "uninstall"));
  int result = WriteSelfRemovalScript();
  CloseRunLog(0);
  bool scriptLeft = FileExists(ScriptPath());
  EXPECT_TRUE(RunUnix("rm -f " + link));  // Wine deletes what a link names, not the link

  // 3 is what WriteSelfRemovalScript returns for any script it could not write.
  EXPECT_EQ(3, result);
  EXPECT_FALSE(scriptLeft);
  std::string log;
  ReadBytes(temp / "run.log", &log);
  EXPECT_NE(std::string::npos,
            log.find("ERROR: could not write " + ScriptPath() + " (error 112); not started"))
      << log;
}

// Where the Windows folder refuses the script, the user is told.
TEST(SelfRemovalScript, UnwritableScriptIsReported) {
  TempFolder temp;
  DeleteFileA(ScriptPath().c_str());
  // A folder of the script's name makes fopen fail, with access denied.
  ASSERT_TRUE(CreateDirectoryA(ScriptPath().c_str(), nullptr)) << LastErrorText();
  ScratchState state;
  TextCopy(state->destinationFolder, temp.path().c_str());

  // The error box is answered with OK, so the call can return.
  BoxWatcher watcher(AlwaysPress(IDOK));
  int result = WriteSelfRemovalScript();
  // The blocking folder is removed again at once, before the assertions can stop the test.
  RemoveDirectoryA(ScriptPath().c_str());

  EXPECT_EQ(3, result);
  ASSERT_TRUE(watcher.WaitForBoxes(1, 10000));
  EXPECT_EQ("Error", watcher.Boxes()[0].caption);
  EXPECT_EQ("Could not open uninstall file for writing\n" + SystemText(ERROR_ACCESS_DENIED),
            watcher.Boxes()[0].text);
}

}  // namespace
