#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CommandLine, SwitchesInAnyCaseAfterSlashOrDash) {
  struct Case {
    const char* arguments;
    bool silent, usage, unknown;
    const char* log;
  } cases[] = {
      {"", false, false, false, ""},
      {"/S", true, false, false, ""},
      {" \t-s\t ", true, false, false, ""},
      {"/S -s /s", true, false, false, ""},
      {"-? /S", true, true, false, ""},
      {"-log=C:\\x.log /S", true, false, false, "C:\\x.log"},
      {"/Log=\"a b\\c.log\" /S", true, false, false, "a b\\c.log"},
      {"/LOG=first.log /LOG=second.log", false, false, false, "second.log"},
      {"/LOG=", false, false, true, ""},
      {"/LOG", false, false, true, ""},
      {"/LOG=\"\"", false, false, true, ""},
      {"/S install", true, false, true, ""},
      {"/SILENT", false, false, true, ""},
      {"/S/LOG=x.log", false, false, true, ""},
      {"/X /LOG=kept.log", false, false, true, "kept.log"},
  };
  for (const auto& c : cases) {
    CommandLine parsed;
    memset(&parsed, 0x5A, sizeof parsed);  // every field is set, whatever was there
    ParseCommandLine(c.arguments, &parsed);
    EXPECT_EQ(c.silent, parsed.silent) << c.arguments;
    EXPECT_EQ(c.usage, parsed.usage) << c.arguments;
    EXPECT_EQ(c.unknown, parsed.unknown) << c.arguments;
    EXPECT_EQ(std::string(c.log), parsed.logPath) << c.arguments;
  }
}

}  // namespace
