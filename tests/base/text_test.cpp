/*
 * Checks the bounded text helpers TextCopy, TextAppend and TextFormat from a table of cases, each
 * giving the starting bytes, the size passed, the expected answer and the expected text. Each case
 * runs on a fresh 48-byte buffer of dots, so any write beyond the size passed shows up as a
 * changed dot.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Each helper writes into the first `size` bytes of a buffer of '.'; whatever
// it answers, the text it leaves is terminated within them and no byte past
// them changes.
TEST(BoundedText, CopyAppendAndFormatStayWithinTheirSize) {
  const std::string longValue(5000, 'v');
  struct Case {
    const char* name;
    std::string before;  // the buffer's first bytes before the call (TextAppend's text)
    size_t size;
    std::function<bool(char*, size_t)> call;
    bool fits;
    const char* text;  // null: nothing at all is written
  } cases[] = {
      {"copy that fits exactly", "", 6, [](char* b, size_t n) { return TextCopy(b, n, "a str"); },
       true, "a str"},
      {"copy cut", "", 6, [](char* b, size_t n) { return TextCopy(b, n, "a string"); }, false,
       "a str"},
      {"copy of null", "", 6, [](char* b, size_t n) { return TextCopy(b, n, nullptr); }, true, ""},
      {"copy into one byte", "", 1, [](char* b, size_t n) { return TextCopy(b, n, "abc"); },
       false, ""},
      {"copy into no room", "", 0, [](char* b, size_t n) { return TextCopy(b, n, "abc"); }, false,
       nullptr},
      {"append that fits exactly", std::string("abc", 4), 8,
       [](char* b, size_t n) { return TextAppend(b, n, "defg"); }, true, "abcdefg"},
      {"append to a full buffer", std::string("abcdefg", 8), 8,
       [](char* b, size_t n) { return TextAppend(b, n, "h"); }, false, "abcdefg"},
      {"append cut", std::string("abc", 4), 6,
       [](char* b, size_t n) { return TextAppend(b, n, "defg"); }, false, "abcde"},
      {"append to unterminated text", "abcd", 4,
       [](char* b, size_t n) { return TextAppend(b, n, "x"); }, false, "abc"},
      {"append into no room", "", 0, [](char* b, size_t n) { return TextAppend(b, n, "x"); },
       false, nullptr},
      {"format that fits", "", 10,
       [](char* b, size_t n) { return TextFormat(b, n, "%s-%d", "ab", 42); }, true, "ab-42"},
      {"format that fits exactly", "", 6,
       [](char* b, size_t n) { return TextFormat(b, n, "%d", 12345); }, true, "12345"},
      {"format cut", "", 10,
       [&](char* b, size_t n) { return TextFormat(b, n, "<%s>", longValue.c_str()); }, false,
       "<vvvvvvvv"},
      {"format of 64 bits", "", 32,
       [](char* b, size_t n) { return TextFormat(b, n, "%I64d MB", 5000000000LL); }, true,
       "5000000000 MB"},
      {"format into no room", "", 0, [](char* b, size_t n) { return TextFormat(b, n, "%d", 7); },
       false, nullptr},
  };
  for (const Case& c : cases) {
    char buffer[48];
    memset(buffer, '.', sizeof buffer);
    // The before bytes seed the buffer for append cases; "abcd" with no terminator in a size of 4
    // checks appending to text that already fills the room, which yields "abc" and false.
    memcpy(buffer, c.before.data(), c.before.size());
    char untouched[sizeof buffer];
    // The snapshot of the starting bytes is what the region past the limit is compared with
    // afterwards.
    memcpy(untouched, buffer, sizeof buffer);
    // For "format cut", size 10 leaves room for "<" and eight v's before the terminator, and the
    // answer is false because the whole text did not fit.
    EXPECT_EQ(c.fits, c.call(buffer, c.size)) << c.name;
    if (c.text) {
      // Bounding strnlen by size proves a terminator lies within the first size bytes before
      // EXPECT_STREQ reads the text.
      EXPECT_LT(strnlen(buffer, c.size), c.size) << c.name << ": terminated";
      EXPECT_STREQ(c.text, buffer) << c.name;
    }
    // With size 0 nothing may be written, so the whole buffer must match; otherwise every byte
    // from size on must, e.g. bytes 6 to 47 for a size of 6.
    size_t limit = c.text ? c.size : 0;
    EXPECT_EQ(0, memcmp(buffer + limit, untouched + limit, sizeof buffer - limit))
        << c.name << ": bytes past the limit changed";
  }
}

}  // namespace
