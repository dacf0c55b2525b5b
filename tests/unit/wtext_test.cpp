#include "platform/wtext.h"

#include <gtest/gtest.h>

namespace {

TEST(WideText, RoundTripsThroughUtf8) {
  const WString samples[] = {u"", u"plain", u"caf\u00e9", u"\u65e5\u672c\u8a9e", u"\U0001F3A7 headset"};
  for (const auto& sample : samples) EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(sample)), sample);
}

TEST(WideText, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(WString(1, static_cast<char16_t>(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xE6\x97"), u"\uFFFD\uFFFD");
  // Overlong encodings are refused rather than decoded.
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
}

}  // namespace
