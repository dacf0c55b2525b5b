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

// File names of any bytes survive the trip into the wide text and back; what is
// UTF-8 reads as its characters.
TEST(WideText, NativeNamesRoundTripByteForByte) {
  const struct {
    std::string bytes;
    WString wide;
  } cases[] = {
      {"/home/caf\xC3\xA9/fw.ef", u"/home/caf\u00E9/fw.ef"},
      {"/home/caf\xE9/fw.ef", u"/home/caf\xDCE9/fw.ef"},
      {"\xFF\xFE", u"\xDCFF\xDCFE"},
      {"\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},  // an encoded surrogate is not UTF-8
      {"\xC3", u"\xDCC3"},                      // a sequence cut short
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NativeToWide(c.bytes), c.wide) << c.bytes;
    EXPECT_EQ(WideToNative(c.wide), c.bytes) << c.bytes;
    // Shown as text, an escaped byte is a replacement character.
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(c.wide)).find(u'\xDCE9'), WString::npos);
  }
}
