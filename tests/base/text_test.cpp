#include "base/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(BoundedText, CopyFitsExactlyOrIsCut) {
  char buf[6];
  memset(buf, 'x', sizeof buf);
  EXPECT_TRUE(TextCopy(buf, "a str"));  // 5 characters and the terminator fill it
  EXPECT_STREQ("a str", buf);
  EXPECT_FALSE(TextCopy(buf, "a string"));
  EXPECT_STREQ("a str", buf);
  EXPECT_TRUE(TextCopy(buf, nullptr));
  EXPECT_STREQ("", buf);
  EXPECT_FALSE(TextCopy(buf, 0, "abc"));  // no room at all: nothing written
}

TEST(BoundedText, AppendStopsAtTheEnd) {
  char buf[8] = "abc";
  EXPECT_TRUE(TextAppend(buf, "defg"));
  EXPECT_STREQ("abcdefg", buf);
  EXPECT_FALSE(TextAppend(buf, "h"));
  EXPECT_STREQ("abcdefg", buf);
  char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_FALSE(TextAppend(unterminated, "x"));
  EXPECT_EQ('\0', unterminated[3]);
}

TEST(BoundedText, FormatCutsLongValues) {
  char buf[10];
  EXPECT_TRUE(TextFormat(buf, sizeof buf, "%s-%d", "ab", 42));
  EXPECT_STREQ("ab-42", buf);
  std::string longValue(5000, 'v');
  EXPECT_FALSE(TextFormat(buf, sizeof buf, "<%s>", longValue.c_str()));
  EXPECT_EQ(std::string("<vvvvvvvv"), buf);
  char big[32];
  EXPECT_TRUE(TextFormat(big, sizeof big, "%I64d MB", static_cast<long long>(5000000000LL)));
  EXPECT_STREQ("5000000000 MB", big);
}
