/*
 * Checks SplitModulePath, which cuts a path in place at its last separator, leaving the folder in
 * the given buffer and copying the name into a bounded buffer; backslash, slash and a drive colon
 * all count as separators.
 */
#include "base/module_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(ModulePath, SplitsAtTheLastSeparator) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"D:\\setup\\install.exe", "D:\\setup", "install.exe"},
      {"E:\\setup.exe", "E:", "setup.exe"},
      {"D:\\media/disc 2/setup.exe", "D:\\media/disc 2", "setup.exe"},
      {"D:setup.exe", "D", "setup.exe"},
      {"\\\\server\\share\\setup.exe", "\\\\server\\share", "setup.exe"},
  };
  // The split writes into the path, so each case is first copied into a writable buffer.
  for (const Case& c : cases) {
    char path[1024];
    snprintf(path, sizeof path, "%s", c.path);
    char name[1024];
    EXPECT_TRUE(SplitModulePath(path, name, sizeof name));
    EXPECT_STREQ(c.folder, path) << c.path;
    EXPECT_STREQ(c.name, name) << c.path;
  }
}

TEST(ModulePath, LongNameIsCutToItsBuffer) {
  std::string path = "C:\\m\\" + std::string(300, 'n');
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  char name[16];
  SplitModulePath(buffer.data(), name, sizeof name);
  // A 16-byte name buffer keeps 15 of the 300 characters plus the terminator; the answer itself is
  // not checked here.
  EXPECT_EQ(std::string(15, 'n'), name);
}

}  // namespace
