/*
 * Tests RemoveRegistryEntries against real HKEY_LOCAL_MACHINE keys. Register writes an
 * uninstall-list entry and a value in kMakerKey, both named "<program> - <volume>". TearDown
 * deletes every recorded entry and the whole kMakerKey after AllowChanges. The tests check that
 * only the exact volume's entry and maker value go, in both registry views. They also check that
 * missing keys or refused access are passed over, with 1 returned in every case shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/files.h"
#include "registry_util.h"
#include "engine/registration.h"

namespace {

const char kProgram[] = "Zentaro DuvuvUred";

// The volume goes in unchanged, so "Disc 2\n" yields a different key from "Disc 2".
std::string Entry(const std::string& volume) {
  return kUninstallList + "\\" + kProgram + " - " + volume;
}

class RegistryEntries : public ::testing::Test {
 protected:
  void Register(const std::string& volume) {
    std::string name = std::string(kProgram) + " - " + volume;
    std::string entry = Entry(volume);
    ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, entry));
    // Recorded right after creation, so TearDown deletes the key even when a later ASSERT ends
    // Register early.
    created_.push_back(entry);
    ASSERT_TRUE(SetValue(entry, "DisplayName", name));
    ASSERT_TRUE(SetValue(entry, "UninstallString", "C:\\Styles\\uninstall.exe"));
    ASSERT_TRUE(SetValue(kMakerKey, name, "1"));
  }
  void TearDown() override {
    for (const std::string& entry : created_) {
      // Lifts what RefuseChanges set, since a refused entry couldn't be deleted otherwise.
      AllowChanges(entry);
      EXPECT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, entry));
    }
    AllowChanges(kMakerKey);
    EXPECT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kMakerKey));
  }
  std::vector<std::string> created_;
};

TEST_F(RegistryEntries, OnlyThisPackagesEntriesGo) {
  Register("Disc 2");
  Register("Disc 1");
  Register("Disc 2\n");  // a volume name read with its line feed names another package
  EXPECT_EQ(1, RemoveRegistryEntries(kProgram, "Disc 2"));
  EXPECT_FALSE(KeyExists(Entry("Disc 2")));
  EXPECT_FALSE(ValueExists(kMakerKey, "Zentaro DuvuvUred - Disc 2"));
  EXPECT_TRUE(ValueExists(Entry("Disc 1"), "DisplayName"));
  EXPECT_TRUE(ValueExists(kMakerKey, "Zentaro DuvuvUred - Disc 1"));
  EXPECT_TRUE(ValueExists(Entry("Disc 2\n"), "DisplayName"));
  EXPECT_TRUE(ValueExists(kMakerKey, "Zentaro DuvuvUred - Disc 2\n"));
  // Only the package's own key and value go; both parent keys remain.
  EXPECT_TRUE(KeyExists(kUninstallList));
  EXPECT_TRUE(KeyExists(kMakerKey));
}

// A 32-bit program may have registered the package: its entries sit in the
// 32-bit view of the registry, and go too.
TEST_F(RegistryEntries, BothViewsLoseThisPackagesEntries) {
  const std::string name = std::string(kProgram) + " - Disc 2";
  const std::string other = std::string(kProgram) + " - Disc 1";
  // The Disc 2 entry and value go into both views; Disc 1 is written only in the 32-bit view, to
  // show that it survives.
  for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
    ASSERT_TRUE(SetValue(Entry("Disc 2"), "DisplayName", name, view));
    ASSERT_TRUE(SetValue(kMakerKey, name, "1", view));
  }
  ASSERT_TRUE(SetValue(Entry("Disc 1"), "DisplayName", other, KEY_WOW64_32KEY));
  ASSERT_TRUE(SetValue(kMakerKey, other, "1", KEY_WOW64_32KEY));
  EXPECT_EQ(1, RemoveRegistryEntries(kProgram, "Disc 2"));
  for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
    EXPECT_FALSE(KeyExists(Entry("Disc 2"), view)) << view;
    EXPECT_FALSE(ValueExists(kMakerKey, name, view)) << view;
  }
  EXPECT_TRUE(ValueExists(Entry("Disc 1"), "DisplayName", KEY_WOW64_32KEY));
  EXPECT_TRUE(ValueExists(kMakerKey, other, KEY_WOW64_32KEY));
  // TearDown knows nothing of these 32-bit keys, so they are deleted here.
  for (const std::string& key : {Entry("Disc 2"), Entry("Disc 1"), kMakerKey})
    EXPECT_TRUE(DeleteKeyTree(key, KEY_WOW64_32KEY)) << key;
}

TEST_F(RegistryEntries, MissingKeysArePassedOver) {
  // The result is 1 even when neither the entry nor the maker value exists.
  EXPECT_EQ(1, RemoveRegistryEntries(kProgram, "Disc 7"));
  Register("Disc 7");
  // Without kMakerKey, the entry is still removed.
  ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kMakerKey));
  EXPECT_EQ(1, RemoveRegistryEntries(kProgram, "Disc 7"));
  EXPECT_FALSE(KeyExists(Entry("Disc 7")));
}

TEST_F(RegistryEntries, RefusedChangesArePassedOver) {
  Register("Disc 3");
  ASSERT_TRUE(RefuseChanges(Entry("Disc 3")));
  // Still 1 although nothing could be removed: both entry values and the maker value stay.
  EXPECT_EQ(1, RemoveRegistryEntries(kProgram, "Disc 3"));
  EXPECT_TRUE(ValueExists(Entry("Disc 3"), "DisplayName"));
  EXPECT_TRUE(ValueExists(Entry("Disc 3"), "UninstallString"));
  EXPECT_TRUE(ValueExists(kMakerKey, "Zentaro DuvuvUred - Disc 3"));
}

TEST_F(RegistryEntries, ARefusedStepDoesNotStopTheNext) {
  Register("Disc 4");
  ASSERT_TRUE(RefuseChanges(Entry("Disc 4")));
  // Full access on kMakerKey lets the maker value go although the entry step was refused.
  SetKeyAccess(kMakerKey, KEY_ALL_ACCESS);
  EXPECT_EQ(1, RemoveRegistryEntries(kProgram, "Disc 4"));
  EXPECT_TRUE(ValueExists(Entry("Disc 4"), "DisplayName"));
  EXPECT_FALSE(ValueExists(kMakerKey, "Zentaro DuvuvUred - Disc 4"));
}

}  // namespace
