/*
 * Runs ParseCommandLine over a table of argument strings. Each row gives the expected silent,
 * usage and unknown flags, the log path, the unknown words joined by spaces, and the too-long
 * flag. The rows show that switches match in any case after / or -, that the last /LOG wins and a
 * quoted path is unquoted, and that an empty /LOG, a valueless /LOG and switches glued together
 * count as unknown.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CommandLine, SwitchesInAnyCaseAfterSlashOrDash) {
  // Paths that fill the word buffer exactly, and one character more.
  const std::string fits = "/LOG=" + std::string(kNameSize - 6, 'f');
  // The whole word "/LOG=" plus kNameSize - 6 characters is kNameSize - 1 long, which leaves one
  // byte for the terminator. The quoted path in tooLong is one character longer.
  const std::string tooLong = "/LOG=\"" + std::string(kNameSize - 5, 'l') + "\"";
  // Rows may stop after log. The members they leave out are value-initialised to null and false.
  struct Case {
    std::string arguments;
    bool silent, usage, unknown;
    std::string log;
    const char* unknownWords;
    bool logTooLong;
  } cases[] = {
      {"", false, false, false, ""},
      {"/S", true, false, false, ""},
      {" \t-s\t ", true, false, false, ""},
      {"/S -s /s", true, false, false, ""},
      {"-? /S", true, true, false, ""},
      {"-log=C:\\x.log /S", true, false, false, "C:\\x.log"},
      {"/Log=\"a b\\c.log\" /S", true, false, false, "a b\\c.log"},
      {"/LOG=first.log /LOG=second.log", false, false, false, "second.log"},
      {"/LOG=", false, false, true, "", "/LOG="},
      {"/LOG", false, false, true, "", "/LOG"},
      {"/LOG=\"\"", false, false, true, "", "/LOG="},
      {"/S install", true, false, true, "", "install"},
      {"/SILENT", false, false, true, "", "/SILENT"},
      {"/S/LOG=x.log", false, false, true, "", "/S/LOG=x.log"},
      {"/X /LOG=kept.log \"a b\"", false, false, true, "kept.log", "/X a b"},
      {fits, false, false, false, fits.substr(5)},
      {tooLong + " /S", true, false, false, "", "", true},
      {"/LOG=kept.log " + tooLong, false, false, false, "", "", true},
  };
  // The last two rows show that a too-long path clears even an earlier valid /LOG, while a /S
  // after it still counts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.substr(0, 40));
    CommandLine parsed;
    memset(&parsed, 0x5A, sizeof parsed);  // every field is set, whatever was there
    ParseCommandLine(c.arguments.c_str(), &parsed);
    EXPECT_EQ(c.silent, parsed.silent);
    EXPECT_EQ(c.usage, parsed.usage);
    EXPECT_EQ(c.unknown, parsed.unknown);
    EXPECT_EQ(c.log, parsed.logPath);
    // A row without unknownWords leaves it null, which stands for the empty string.
    EXPECT_STREQ(c.unknownWords ? c.unknownWords : "", parsed.unknownWords);
    EXPECT_EQ(c.logTooLong, parsed.logTooLong);
  }
}

}  // namespace
