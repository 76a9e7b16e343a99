// The real setup.exe, copied as uninstall.exe beside a setup description and an
// install log, run to the end together with its self-removal script.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "discovery/installations.h"
#include "kit/drive.h"
#include "kit/files.h"
#include "kit/hosts.h"
#include "kit/medium.h"
#include "kit/messages.h"
#include "kit/processes.h"
#include "registry_util.h"
#include "script_text.h"
#include "uninstall/self_removal.h"

namespace {

// Limit for one run of the uninstaller, including the time its boxes stay open.
constexpr DWORD kRunTimeoutMs = 60000;
// Limit for the script to finish each removal it is waited on for.
constexpr DWORD kScriptTimeoutMs = 60000;

// This one name is both the uninstall entry's subkey and the value name under the maker's key.
const std::string kEntryName = "Zentaro DuvuvUred - Disc 2";
const std::string kEntry = kUninstallList + "\\" + kEntryName;
// A second value under the maker's key, which uninstalling Disc 2 must leave in place.
const std::string kOtherName = "Zentaro DuvuvUred - Disc 1";

// Yes to the question, OK to every other box.
int AnswerYes(const SeenBox& box) { return box.caption == "Uninstall" ? IDYES : IDOK; }

// An installed package: the uninstaller in a folder whose name cmd would
// misread unquoted, its setup description, and the registry entries; temp_ is
// a host installation, so that temp_\styles is a folder the program installs into.
class UninstallProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The blank, "&" and "%" in this folder name break the script unless the path is quoted and
    // escaped.
    folder_ = temp_ / "Disc 2 & 100% Styles";
    exe_ = folder_ + "\\uninstall.exe";
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr)) << LastErrorText();
    // The real setup executable is copied in as uninstall.exe.
    ASSERT_TRUE(CopyTo(SetupExePath(), exe_)) << LastErrorText();
    ASSERT_TRUE(WriteBytes(folder_ + "\\setup.vsf", "volumeName=Disc 2"));
    ASSERT_NE("", AddHost(temp_.path(), kSkuStudio, 2500)) << LastErrorText();
    ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, kEntry));
    ASSERT_TRUE(SetValue(kEntry, "DisplayName", kEntryName));
    ASSERT_TRUE(SetValue(kEntry, "UninstallString", exe_));
    // The maker's key holds a value for both discs, so the tests can tell that only Disc 2's value
    // is removed.
    ASSERT_TRUE(SetValue(kMakerKey, kEntryName, "1"));
    ASSERT_TRUE(SetValue(kMakerKey, kOtherName, "1"));
    DeleteFileA(ScriptPath().c_str());  // an older run's script proves nothing
  }
  void TearDown() override {
    // Should the script still loop, the file it waits for goes now, and it ends.
    SetFileAttributesA(exe_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(exe_.c_str());
    // Waits for the script to delete itself, so that no run is still going when the next test
    // starts.
    PumpUntil([] { return !FileExists(ScriptPath()); }, kScriptTimeoutMs);
    DeleteFileA(ScriptPath().c_str());
    // Opens the keys up again after RefuseChanges; without this the deletions below would fail.
    AllowChanges(kEntry);
    EXPECT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kEntry));
    EXPECT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kMakerKey));
  }
  // Returns the path so that a call can create a file and name it in one expression.
  std::string File(const std::string& path) {
    EXPECT_TRUE(WriteBytes(path, "data")) << path << " " << LastErrorText();
    return path;
  }
  std::string Folder(const std::string& path) {
    EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path << " " << LastErrorText();
    return path;
  }
  // Runs the uninstaller to its end, its boxes answered by the policy; the boxes.
  std::vector<SeenBox> RunToEnd(BoxWatcher::Policy policy) {
    BoxWatcher watcher(std::move(policy));
    // The uninstaller is started with the temp folder as its working folder.
    ProcessResult run = RunProcess(exe_, "", temp_.path(), kRunTimeoutMs);
    EXPECT_TRUE(run.started) << LastErrorText();
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(0u, run.exitCode);
    return watcher.Boxes();
  }
  // Members are destroyed in reverse order, so temp_ goes before hosts_.
  HostRegistry hosts_;
  TempFolder temp_;
  std::string folder_;
  std::string exe_;
};

TEST_F(UninstallProgram, YesRemovesEverythingAndTheScriptRemovesTheUninstaller) {
  std::string styles = Folder(temp_ / "styles");
  std::string a = File(styles + "\\a.zts");
  std::string b = File(styles + "\\b.zts");
  std::string other = AddHost(temp_ / "other", kSkuHome, 2500) + "styles";
  Folder(other);
  std::string full = Folder(other + "\\full");
  std::string kept = File(full + "\\kept.zts");
  std::string empty = Folder(other + "\\empty");
  std::string last = File(other + "\\last.zts");
  File(folder_ + "\\readme.txt");
  // Lines starting with '*' name paths in full, and bare names lie in the uninstaller's folder.
  // missing.zts does not exist, styles follows the two files in it, and the final line has no line
  // end.
  ASSERT_TRUE(WriteBytes(folder_ + "\\install.log",
                         "*" + a + "\r\n*" + b + "\r\n*" + full + "\r\n*" + empty + "\r\n" +
                             "readme.txt\r\nsetup.vsf\r\n*" + temp_ / "missing.zts" + "\r\n*" +
                             styles + "\r\n*" + last));
  // WriteSelfRemovalScript puts the short forms of the uninstaller and its folder into the script,
  // so the expected text uses them too.
  std::string expectedScript =
      ExpectedScript(ShortPath(exe_), WindowsFolder(), ShortPath(folder_), ScriptPath());

  // A stand-in holds the running uninstaller's file as Windows would, and the box
  // stays open longer than the script tries to delete it: the uninstaller goes all the same.
  HANDLE held = CreateFileA(exe_.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, 0, 0);
  // Set from inside the box policy and read after the run has ended.
  std::atomic<bool> registryGoneAtCompletion{false};
  BoxWatcher watcher([&](const SeenBox& box) {
    if (box.caption == "Complete") {
      // The entry key and the maker's value must already be gone by the time the Complete box
      // appears.
      registryGoneAtCompletion = !KeyExists(kEntry) && !ValueExists(kMakerKey, kEntryName);
      // Keeps the Complete box open for longer than the script's delete tries take.
      Sleep((kScriptDeleteTries + 2) * 1000);
    }
    return AnswerYes(box);
  });
  ProcessResult run = RunProcess(exe_, "", temp_.path(), kRunTimeoutMs);
  std::string script;
  // The script is read while it still exists, since it deletes itself once it has run; the wait
  // lasts at most 5 seconds.
  PumpUntil([&] { return ReadBytes(ScriptPath(), &script) && !script.empty(); }, 5000);
  // Only now can the script's del succeed.
  CloseHandle(held);

  ASSERT_TRUE(run.started) << LastErrorText();
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(0u, run.exitCode);
  std::vector<SeenBox> boxes = watcher.Boxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Uninstall", boxes[0].caption);
  EXPECT_EQ("Are you sure you want to uninstall Zentaro DuvuvUred - Disc 2?", boxes[0].text);
  EXPECT_EQ("Complete", boxes[1].caption);
  EXPECT_EQ("Zentaro DuvuvUred has been successfully uninstalled.", boxes[1].text);
  EXPECT_TRUE(registryGoneAtCompletion);

  EXPECT_EQ(expectedScript, script);
  EXPECT_FALSE(FileExists(a));
  EXPECT_FALSE(FileExists(b));
  // styles becomes empty once a.zts and b.zts are gone, and is then removed.
  EXPECT_FALSE(FolderExists(styles));
  // full still holds kept.zts, so it cannot be removed and the file stays.
  EXPECT_TRUE(FileExists(kept));
  EXPECT_FALSE(FolderExists(empty));
  EXPECT_TRUE(FileExists(last)) << "a last line without a line feed is not acted upon";
  EXPECT_FALSE(FileExists(folder_ + "\\install.log"));
  EXPECT_FALSE(KeyExists(kEntry));
  EXPECT_FALSE(ValueExists(kMakerKey, kEntryName));
  EXPECT_TRUE(ValueExists(kMakerKey, kOtherName));
  // Only the package's own subkey goes, never the uninstall list itself.
  EXPECT_TRUE(KeyExists(kUninstallList));

  EXPECT_TRUE(PumpUntil([&] { return !FileExists(exe_); }, kScriptTimeoutMs));
  EXPECT_TRUE(PumpUntil([&] { return !FolderExists(folder_); }, kScriptTimeoutMs));
  EXPECT_TRUE(PumpUntil([] { return !FileExists(ScriptPath()); }, kScriptTimeoutMs));
}

// /S: as if Yes was answered, without the completion box; the script still runs.
TEST_F(UninstallProgram, SilentRemovesEverythingWithoutAnyBox) {
  std::string styles = Folder(temp_ / "styles");
  std::string a = File(styles + "\\a.zts");
  std::string b = File(folder_ + "\\b.zts");
  Folder(temp_ / "styles2");
  // This path shares the "styles" prefix but lies outside the installed folders; it must survive.
  std::string victim = File(temp_ / "styles2\\victim.txt");  // outside, sharing a prefix
  std::string lines;
  for (const std::string& line : HostileLogLines(folder_, victim)) lines += line + "\r\n";
  ASSERT_TRUE(WriteBytes(folder_ + "\\install.log",
                         lines + "*" + a + "\r\nb.zts\r\n*" + styles + "\r\nsetup.vsf\r\n"));
  std::string log = temp_ / "run.log";
  BoxWatcher watcher(AnswerYes);
  // /S runs the uninstall without boxes, and /LOG names the run log file.
  ProcessResult run = RunProcess(exe_, "/S /LOG=\"" + log + "\"", temp_.path(), kRunTimeoutMs);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(0u, run.exitCode);
  EXPECT_FALSE(FileExists(a));
  EXPECT_FALSE(FileExists(b));
  EXPECT_FALSE(FolderExists(styles));
  EXPECT_TRUE(FileExists(victim));
  EXPECT_FALSE(KeyExists(kEntry));
  std::string bytes;
  ReadBytes(log, &bytes);
  EXPECT_NE(std::string::npos, bytes.find(" (uninstall, silent)\r\n")) << bytes;
  // " exit code 0\r\n" is 14 bytes (1+4+1+4+1+1+2), so the log must end with that line.
  EXPECT_EQ(bytes.size() - 14, bytes.rfind(" exit code 0\r\n")) << bytes;
  EXPECT_TRUE(PumpUntil([&] { return !FileExists(exe_); }, kScriptTimeoutMs));
  EXPECT_TRUE(PumpUntil([&] { return !FolderExists(folder_); }, kScriptTimeoutMs));
  EXPECT_TRUE(PumpUntil([] { return !FileExists(ScriptPath()); }, kScriptTimeoutMs));
  // The message is streamed only when the assertion fails, which is when a first box exists to
  // name.
  EXPECT_TRUE(watcher.Boxes().empty()) << watcher.Boxes()[0].caption;
}

// An uninstaller copied from a disc is read-only, which the script's "del"
// refuses; one on another drive than Windows, started in its own folder, leaves
// that folder the script's working folder unless the script starts elsewhere.
TEST_F(UninstallProgram, TheScriptRemovesAnyUninstallerAndItsFolder) {
  // The second case needs a drive other than the Windows one; SmallDrive supplies it when it can.
  SmallDrive drive;
  struct Case {
    const char* name;
    bool readOnly;
    bool otherDrive;
  } cases[] = {{"read-only", true, false}, {"on another drive", false, true}};
  for (const Case& c : cases) {
    if (c.otherDrive && !drive.ready()) {
      std::string why =
          drive.Skipped(std::string("TheScriptRemovesAnyUninstallerAndItsFolder, ") + c.name);
      // Only this case is skipped, and the loop goes on to the next one.
      std::printf("skipped \"%s\": %s\n", c.name, why.c_str());
      continue;
    }
    std::string folder = c.otherDrive ? drive.Folder() + "\\Disc 2" : folder_;
    if (c.otherDrive) {
      // exe_ now points at the copy on the other drive, so TearDown cleans that copy up.
      exe_ = folder + "\\uninstall.exe";
      ASSERT_TRUE(MakeFolder(folder) && CopyTo(SetupExePath(), exe_)) << LastErrorText();
      ASSERT_TRUE(WriteBytes(folder + "\\setup.vsf", "volumeName=Disc 2"));
    }
    // A log naming only setup.vsf gets the run through to the script without other files to
    // remove.
    ASSERT_TRUE(WriteBytes(folder + "\\install.log", "setup.vsf\r\n"));
    if (c.readOnly) SetFileAttributesA(exe_.c_str(), FILE_ATTRIBUTE_READONLY);
    BoxWatcher watcher(AnswerYes);
    // Started in its own folder, which the script must not keep as its working folder.
    ProcessResult run = RunProcess(exe_, "", folder, kRunTimeoutMs);
    ASSERT_TRUE(run.exited) << c.name;
    EXPECT_TRUE(PumpUntil([&] { return !FileExists(exe_); }, kScriptTimeoutMs)) << c.name;
    EXPECT_TRUE(PumpUntil([&] { return !FolderExists(folder); }, kScriptTimeoutMs)) << c.name;
    EXPECT_TRUE(PumpUntil([] { return !FileExists(ScriptPath()); }, kScriptTimeoutMs)) << c.name;
  }
}

TEST_F(UninstallProgram, MissingLogIsReportedAndChangesNothing) {
  std::string readme = File(folder_ + "\\readme.txt");
  // No install.log exists here, so after the question the second box reports that the log could
  // not be read.
  std::vector<SeenBox> boxes = RunToEnd(AnswerYes);
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Error", boxes[1].caption);
  EXPECT_EQ(kLogUnreadable + SystemText(ERROR_FILE_NOT_FOUND), boxes[1].text);
  EXPECT_TRUE(FileExists(exe_));
  EXPECT_TRUE(FileExists(readme));
  EXPECT_TRUE(ValueExists(kEntry, "DisplayName"));
  EXPECT_TRUE(ValueExists(kMakerKey, kEntryName));
  // No script is written when the log cannot be read.
  EXPECT_FALSE(FileExists(ScriptPath()));
}

TEST_F(UninstallProgram, RefusedRegistryChangesStillEndWithTheCompletionMessage) {
  std::string readme = File(folder_ + "\\readme.txt");
  ASSERT_TRUE(WriteBytes(folder_ + "\\install.log", "readme.txt\r\n"));
  // Everyone gets read-only access to the entry and the maker's key, and the entry is given a
  // subkey, so the uninstaller cannot change either key.
  ASSERT_TRUE(RefuseChanges(kEntry));
  std::vector<SeenBox> boxes = RunToEnd(AnswerYes);
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Complete", boxes[1].caption);
  EXPECT_FALSE(FileExists(readme));
  // The registry still holds the entry and the maker's value, and the files are removed all the
  // same.
  EXPECT_TRUE(ValueExists(kEntry, "DisplayName"));
  EXPECT_TRUE(ValueExists(kMakerKey, kEntryName));
  // The script was started all the same.
  EXPECT_TRUE(PumpUntil([&] { return !FileExists(exe_); }, kScriptTimeoutMs));
}

TEST_F(UninstallProgram, NoChangesNothing) {
  ASSERT_TRUE(WriteBytes(folder_ + "\\install.log", "readme.txt\n"));
  std::string readme = File(folder_ + "\\readme.txt");
  // With No, the question is the only box shown.
  EXPECT_EQ(1u, RunToEnd(AlwaysPress(IDNO)).size());
  EXPECT_TRUE(FileExists(readme));
  EXPECT_TRUE(FileExists(folder_ + "\\install.log"));
  EXPECT_TRUE(ValueExists(kEntry, "DisplayName"));
  // Refusing the uninstall writes no script.
  EXPECT_FALSE(FileExists(ScriptPath()));
}

}  // namespace
