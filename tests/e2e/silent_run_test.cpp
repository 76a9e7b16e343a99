// Unattended runs of the real setup.exe (/S, /LOG=<file>, /?): the exit code,
// no window and no box, the files each run leaves and what its log holds.
#include <atomic>
#include <cstdio>
#include <sstream>
#include <thread>

#include "e2e_fixture.h"
#include "kit/messages.h"

namespace {

// A message as one line of the run log: inner line feeds become " / ".
std::string Flat(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::string line;
  for (char c : text) line += c == '\n' ? " / " : c == '\r' ? "" : std::string(1, c);
  return line;
}

enum Change { kNone, kNoFiles, kBlockedCopy, kNoDescription, kNoInstallLog };

TEST_F(EndToEnd, SilentRunsEndWithTheirExitCodeAndLogWithoutWindowOrBox) {
  const std::string log = medium_ / "run.log", spaced = medium_ / "my run.log";
  const std::string vsf = medium_ / "setup.vsf", away = vsf + ".away";
  struct Case {
    const char* name;
    std::string arguments, log;  // log: the file /LOG names, when it can be written
    int build;                   // of the one Studio host
    Change change;
    DWORD exitCode;
    std::string message;  // a line of the log
  } cases[] = {
      {"installs", "/S /LOG=" + log, log, 2500, kNone, 0, ""},
      {"quoted log", "-s /log=\"" + spaced + "\"", spaced, 2500, kNone, 0, ""},
      {"no eligible host", "/S /LOG=" + log, log, 2435, kNone, 2, kNoEligibleHost},
      {"empty sources", "/s /LOG=" + log, log, 2500, kNoFiles, 2, kNothingToInstall},
      {"failing copy", "/S /LOG=" + log, log, 2500, kBlockedCopy, 3, kCopyFailed},
      {"unknown switch", "/S /X /LOG=" + log, log, 2500, kNone, 1, kUsage},
      {"no setup.vsf", "/S /LOG=" + log, log, 2500, kNoDescription, 1,
       "Error: Could not open file " + vsf + "\n" + SystemText(ERROR_FILE_NOT_FOUND)},
      {"install.log not opened", "/S /LOG=" + log, log, 2500, kNoInstallLog, 3, kLogNotOpened},
      {"log not opened", "/S /LOG=" + medium_ / "none\\run.log", "", 2500, kNone, 0, ""},
      {"usage", "/? /LOG=" + log, log, 2500, kNone, 1, kUsage},
      {"log path too long", "/S /LOG=\"" + medium_ / std::string(1100, 'l') + "\"", "", 2500,
       kNone, 1, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostRegistry fresh;
    std::string styles = Host("h" + std::to_string(n++), kSkuStudio, c.build) + "styles";
    for (const char* folder : {"styles_studio", "styles_home"}) RemoveTree(medium_ / folder);
    Source("styles_studio", c.change == kNoFiles ? Files{} : Files{{"a.fvh", "a"}, {"b.fvh", "b"}});
    Source("styles_home", {});
    for (const std::string& file : {LogPath(), log, spaced}) DeleteFileA(file.c_str());
    // A folder where b.zts must go: a.zts is copied first and must be taken back.
    if (c.change == kBlockedCopy) ASSERT_TRUE(MakeFolder(styles) && MakeFolder(styles + "\\b.zts"));
    if (c.change == kNoDescription) ASSERT_TRUE(MoveFileA(vsf.c_str(), away.c_str()));
    if (c.change == kNoInstallLog) ASSERT_TRUE(MakeFolder(LogPath()));  // a folder in its place

    BoxWatcher watcher(AlwaysPress(IDOK));
    std::atomic<bool> ended{false}, window{false};
    ProcessResult run;
    std::thread runner([&] {
      run = RunProcess(Exe(), c.arguments, medium_.path(), kExitTimeoutMs);
      ended = true;
    });
    while (!ended) {
      if (FindWindowA("installWindowClass", nullptr)) window = true;
      Sleep(1);
    }
    runner.join();
    if (c.change == kNoDescription) MoveFileA(away.c_str(), vsf.c_str());
    if (c.change == kNoInstallLog) RemoveDirectoryA(LogPath().c_str());

    ASSERT_TRUE(run.exited);
    EXPECT_EQ(c.exitCode, run.exitCode);
    EXPECT_FALSE(window);
    bool usage = c.arguments.rfind("/?", 0) == 0;  // without /S: the box, answered
    std::vector<SeenBox> boxes = watcher.Boxes();
    ASSERT_EQ(usage ? 1u : 0u, boxes.size()) << (boxes.empty() ? "" : boxes[0].text);
    if (usage)
      EXPECT_EQ(std::string(kUsageCaption) + "|" + kUsage, boxes[0].caption + "|" + boxes[0].text);

    std::vector<std::string> files = FilesBelow(styles);
    if (c.exitCode == 0) {
      EXPECT_EQ((std::vector<std::string>{styles + "\\a.zts", styles + "\\b.zts"}), files);
      EXPECT_EQ("*" + styles + "\\a.zts\r\n*" + styles + "\\b.zts\r\n", LogBytes());
    } else {
      EXPECT_TRUE(files.empty()) << files.front();
      for (const std::string& path : LoggedPaths()) EXPECT_FALSE(FileExists(path)) << path;
      EXPECT_EQ(c.change == kBlockedCopy, !LoggedPaths().empty()) << "a copy only when it failed";
    }

    std::string bytes;
    ASSERT_EQ(!c.log.empty(), ReadBytes(c.log.empty() ? log : c.log, &bytes));
    if (c.log.empty()) continue;
    int date[6];
    EXPECT_EQ(6, sscanf(bytes.c_str(), "%4d-%2d-%2d %2d:%2d:%2d ", &date[0], &date[1], &date[2],
                        &date[3], &date[4], &date[5]));
    std::string mode = usage ? " (install, wizard)\r\n" : " (install, silent)\r\n";
    EXPECT_EQ(20u, bytes.find("\"" + Exe() + "\" " + c.arguments + mode)) << bytes;
    std::string last = " exit code " + std::to_string(c.exitCode) + "\r\n";
    EXPECT_EQ(bytes.size() - last.size(), bytes.rfind(last)) << bytes;
    // The message on a line of its own, after the time of day.
    bool found = c.message.empty();
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);)
      found = found || (line.size() > 13 && line.substr(13) == Flat(c.message) + "\r");
    EXPECT_TRUE(found) << Flat(c.message) << "\nin\n" << bytes;
  }
}

}  // namespace
