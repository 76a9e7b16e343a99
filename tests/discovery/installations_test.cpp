/*
 * Tests installation discovery: reading a host folder's version file, probing for paths, and
 * scanning registered hosts into installationTable and the counters in the shared installer
 * record. Hosts are built in a temporary folder with MakeHost and registered under the Studio or
 * Home edition before ScanInstallations runs. Each scan fills the table in the order it reads the
 * keys, Studio first, and recomputes every counter from scratch.
 */
#include "discovery/installations.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/files.h"
#include "kit/hosts.h"
#include "kit/state.h"

namespace {

// Members are built in declaration order, so the scratch record exists before the registry and
// temporary folder, and they are torn down in reverse.
class Installations : public ::testing::Test {
 protected:
  ScratchState state_;
  HostRegistry registry_;
  TempFolder temp_;
};

// Only the first line counts, read as major.minor.build into a float version and an int build. The
// build keeps at most four digits (12345 gives 1234) and stops at the first non-digit (24x6 gives
// 24); 15 characters of the version are read. A missing file returns 0, though a styles folder
// alone still yields 4.0 and build 2436; a file whose first line cannot be read still returns 1
// with zeros.
TEST_F(Installations, VersionFileRules) {
  struct Case {
    const char* contents;  // null: no version file
    bool stylesFolder;
    int result;
    float version;
    int build;
  } cases[] = {
      {"4.5.2436", false, 1, 4.5f, 2436},
      {"4.5.2436\r\nsecond line 9.9.9999\n", false, 1, 4.5f, 2436},
      {"4.5.99\n", false, 1, 4.5f, 99},
      {"4.5.12345", false, 1, 4.5f, 1234},
      {"4.0.24x6", false, 1, 4.0f, 24},
      {"5.1.2700 beta", false, 1, 5.1f, 2700},
      {"4.5", false, 1, 4.5f, 0},  // one "." only: no build
      {"4\n", false, 1, 4.0f, 0},
      {"", false, 1, 0.0f, 0},  // empty file
      {"\n4.5.2500\n", false, 1, 0.0f, 0},  // only the first line counts
      {"abc.def.ghij", false, 1, 0.0f, 0},
      {"12345678901234567.1.2500", false, 1, 123456789012345.0f, 2500},  // 15 characters read
      {nullptr, true, 0, 4.0f, 2436},
      {nullptr, false, 0, 0.0f, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A folder per case keeps an earlier case's version file or styles folder from leaking into
    // this one.
    std::string folder = temp_ / ("host" + std::to_string(n++));
    CreateDirectoryA(folder.c_str(), nullptr);
    if (c.contents) {
      ASSERT_TRUE(WriteBytes(folder + "\\version", c.contents));
    }
    if (c.stylesFolder) CreateDirectoryA((folder + "\\styles").c_str(), nullptr);
    // Starting both outputs at -1 shows that every outcome, a missing file included, writes them.
    float version = -1;
    int build = -1;
    std::string withSlash = folder + "\\";
    EXPECT_EQ(c.result, ReadVersionFile(withSlash.c_str(), &version, &build))
        << (c.contents ? c.contents : "(none)");
    EXPECT_FLOAT_EQ(c.version, version) << (c.contents ? c.contents : "(none)");
    EXPECT_EQ(c.build, build) << (c.contents ? c.contents : "(none)");
  }
}

TEST_F(Installations, VersionFileWithHugeFirstLine) {
  std::string folder = temp_ / "huge";
  CreateDirectoryA(folder.c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(folder + "\\version", "4.5." + std::string(5000, '7') + "\n"));
  float version = 0;
  int build = 0;
  EXPECT_EQ(1, ReadVersionFile((folder + "\\").c_str(), &version, &build));
  EXPECT_FLOAT_EQ(4.5f, version);
  // Even a 5000-digit build is read to four digits only, and the long line does not disturb the
  // version.
  EXPECT_EQ(7777, build);
}

TEST_F(Installations, ProbeOpensFilesAndFolders) {
  ASSERT_TRUE(WriteBytes(temp_ / "file", "x"));
  EXPECT_EQ(1, ProbeFile((temp_ / "file").c_str()));
  // ProbeFile answers 1 for a folder as well as a file; a missing path and an empty one give 0.
  EXPECT_EQ(1, ProbeFile(temp_.path().c_str()));
  EXPECT_EQ(0, ProbeFile((temp_ / "missing").c_str()));
  EXPECT_EQ(0, ProbeFile(""));
}

// In these cases build 2436 is eligible and 2435 is not, 2654 counts toward common data and 2653
// toward user data only, and a host with neither version file nor styles folder is recorded but
// not eligible.
TEST_F(Installations, CountersByEditionAndBuild) {
  struct Case {
    int sku;
    const char* version;  // null: no version file
    bool styles;
    int studio, home, common, userOnly, eligible;
    float versionNumber;
    int build;
  } cases[] = {
      {kSkuStudio, "4.5.2436\n", false, 1, 0, 0, 1, 1, 4.5f, 2436},
      {kSkuHome, "4.6.2654\n", false, 0, 1, 1, 0, 1, 4.6f, 2654},
      {kSkuStudio, "3.9.2435\n", false, 1, 0, 0, 1, 0, 3.9f, 2435},
      {kSkuHome, "4.5.2653\n", false, 0, 1, 0, 1, 1, 4.5f, 2653},
      {kSkuStudio, nullptr, true, 1, 0, 0, 1, 1, 4.0f, 2436},
      {kSkuHome, nullptr, false, 0, 1, 0, 1, 0, 0.0f, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string folder = temp_ / ("case" + std::to_string(n++));
    std::string host = MakeHost(folder, c.version);
    if (c.styles) CreateDirectoryA((folder + "\\styles").c_str(), nullptr);
    // While the fresh registry lives, only this case's host is registered, so it must be the
    // table's first entry and the second stays empty.
    HostRegistry fresh;
    ASSERT_TRUE(RegisterHost(c.sku, host));
    EXPECT_EQ(1, ScanInstallations());
    std::string what = (c.version ? c.version : "(no version)") + std::string(" sku ") +
                       std::to_string(c.sku);
    EXPECT_EQ(c.studio, installerState->studioCount) << what;
    EXPECT_EQ(c.home, installerState->homeCount) << what;
    EXPECT_EQ(c.common, installerState->commonDataCount) << what;
    EXPECT_EQ(c.userOnly, installerState->userDataOnlyCount) << what;
    EXPECT_EQ(c.eligible, installerState->eligibleCount) << what;
    EXPECT_EQ(c.sku, installationTable[0].sku) << what;
    EXPECT_EQ(host, installationTable[0].installFolder) << what;
    EXPECT_FLOAT_EQ(c.versionNumber, installationTable[0].versionNumber) << what;
    EXPECT_EQ(c.build, installationTable[0].buildNumber) << what;
    // A sku of 0 marks where the recorded entries end.
    EXPECT_EQ(0, installationTable[1].sku) << what;
  }
}

TEST_F(Installations, NothingRegisteredLeavesEveryCounterZero) {
  EXPECT_EQ(1, ScanInstallations());
  EXPECT_EQ(0, installerState->studioCount + installerState->homeCount +
                   installerState->commonDataCount + installerState->userDataOnlyCount +
                   installerState->eligibleCount);
  EXPECT_EQ(0, installationTable[0].sku);
}

TEST_F(Installations, SameFolderUnderBothEditionsGivesTwoEntries) {
  std::string host = MakeHost(temp_ / "both", "4.5.2500\n");
  ASSERT_TRUE(RegisterHost(kSkuHome, host));
  ASSERT_TRUE(RegisterHost(kSkuStudio, host));
  ScanInstallations();
  EXPECT_EQ(kSkuStudio, installationTable[0].sku);  // Studio key is read first
  EXPECT_EQ(kSkuHome, installationTable[1].sku);
  EXPECT_EQ(host, installationTable[1].installFolder);
  EXPECT_EQ(1, installerState->studioCount);
  EXPECT_EQ(1, installerState->homeCount);
  EXPECT_EQ(2, installerState->eligibleCount);
  // A second scan starts from scratch instead of counting everything twice.
  ScanInstallations();
  EXPECT_EQ(1, installerState->studioCount);
  // Build 2500 falls on the user-data side, so both entries count as user data only, and the
  // totals are not doubled.
  EXPECT_EQ(2, installerState->userDataOnlyCount);
}

// Of 130 candidates the table records 128: all 65 Studio entries first, then only 63 Home ones,
// and every counter stops at what was recorded.
TEST_F(Installations, OnlyTheFirst128AreRecordedStudioFirst) {
  // 65 folders under both keys: 130 installations.
  for (int i = 0; i < 65; ++i) {
    std::string host = MakeHost(temp_ / ("h" + std::to_string(i)), "4.5.2700\n");
    ASSERT_TRUE(RegisterHost(kSkuStudio, host));
    ASSERT_TRUE(RegisterHost(kSkuHome, host));
  }
  ScanInstallations();
  EXPECT_EQ(65, installerState->studioCount);
  EXPECT_EQ(63, installerState->homeCount);
  EXPECT_EQ(128, installerState->commonDataCount);
  EXPECT_EQ(128, installerState->eligibleCount);
  for (int i = 0; i < 128; ++i)
    EXPECT_EQ(i < 65 ? kSkuStudio : kSkuHome, installationTable[i].sku) << i;
}

TEST_F(Installations, SubkeysThatLeadNowhereArePassedOver) {
  std::string noExe = temp_ / "noexe";
  CreateDirectoryA(noExe.c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(noExe + "\\version", "4.5.2500\n"));
  std::string host = MakeHost(temp_ / "real", "4.5.2500\n");
  // This folder has a version file but no zentaro.exe, so its probe fails and it is not recorded.
  ASSERT_TRUE(RegisterHost(kSkuStudio, noExe + "\\"));
  // Without the trailing "$" the probe looks for "...\realzentaro.exe".
  ASSERT_TRUE(RegisterSubkey(kSkuStudio, SubkeyName(temp_ / "real")));
  // 255 characters: with zentaro.exe it cannot fit the probe path.
  ASSERT_TRUE(RegisterSubkey(kSkuHome, "C:$" + std::string(251, 'x') + "$")) << LastErrorText();
  ASSERT_TRUE(RegisterHost(kSkuHome, host));
  // Of the four subkeys only the last leads to a real host, so one Home entry is all the table
  // holds.
  ScanInstallations();
  EXPECT_EQ(0, installerState->studioCount);
  EXPECT_EQ(1, installerState->homeCount);
  EXPECT_EQ(host, installationTable[0].installFolder);
  EXPECT_EQ(0, installationTable[1].sku);
}

TEST_F(Installations, ProbePathMustFitWhole) {
  // A folder whose probe path is exactly 259 characters is found; one character
  // more and the path would not fit, so it is passed over even though it exists.
  std::string base = temp_.path() + "\\";
  auto makeDeep = [&](size_t folderLength) {
    // folderLength is the whole folder path, base included, so only the remainder is filled with
    // 'd'.
    std::string folder = base + std::string(folderLength - base.size(), 'd');
    EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder.size() << " " << LastErrorText();
    return folder;
  };
  std::string fits = makeDeep(247);  // + "\zentaro.exe" = 259
  MakeHost(fits, "4.5.2500\n");
  ASSERT_TRUE(FileExists(fits + "\\zentaro.exe"));
  ASSERT_TRUE(RegisterHost(kSkuStudio, fits + "\\"));
  ScanInstallations();
  EXPECT_EQ(1, installerState->studioCount);
  EXPECT_EQ(fits + "\\", installationTable[0].installFolder);
  RemoveTree(fits);

  std::string tooLong = makeDeep(248);  // + "\zentaro.exe" = 260
  MakeHost(tooLong, "4.5.2500\n");
  // Without the 260-character file there is nothing to show about the probe path, so the test
  // stops here.
  if (!FileExists(tooLong + "\\zentaro.exe")) GTEST_SKIP() << "platform refuses the path itself";
  // A new registry drops the earlier host, leaving only the too-long one to scan.
  HostRegistry fresh;
  ASSERT_TRUE(RegisterHost(kSkuStudio, tooLong + "\\"));
  ScanInstallations();
  EXPECT_EQ(0, installerState->studioCount) << installationTable[0].installFolder << " "
                                            << strlen(installationTable[0].installFolder);
}

}  // namespace
