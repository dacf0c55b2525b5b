#include "skin/skin_entries.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Box {
  int32_t left, top, right, bottom;
};

std::string Show(const WString& text) { return "value \"" + Utf16ToUtf8(text) + "\""; }

TEST(ParseLayoutEntry, ReadsTheControlForm) {
  const struct {
    WString value;
    WString name;
    Box box;
    WString text;
    bool singlePicture;
  } cases[] = {
      {u"btnPng_close,560,8,32,32,,FALSE", u"btnPng_close", {560, 8, 592, 40}, u"", false},
      {u"bar,40,300,500,20,Progress,TRUE", u"bar", {40, 300, 540, 320}, u"Progress", true},
      // The caption is the last field but one, so a comma inside it splits it.
      {u"t,30,120,400,60,Hello, world,0", u"t", {30, 120, 430, 180}, u" world", false},
      // Without a text field the last number is the last field but one.
      {u"x,1,2,3,4,TRUE", u"x", {1, 2, 4, 6}, u"4", true},
      {u"x,5, 6, 7, 8,a,b", u"x", {5, 6, 12, 14}, u"a", false},
      {u"x,5 ,6,7,8,a,b", u"x", {5, 0, 5, 0}, u"a", false},
      {u"", u"", {0, 0, 0, 0}, u"", false},
      // Fields between h and the caption are ignored.
      {u"n,1,2,3,4,skip,me,Caption,FALSE", u"n", {1, 2, 4, 6}, u"Caption", false},
      // No comma at all: no name, the numbers are read from the start of the value.
      {u"12", u"", {12, 0, 12, 0}, u"", false},
      {u"TRUE", u"", {0, 0, 0, 0}, u"", true},
      // Exactly one comma: rest has no comma, so no caption.
      {u"name,7", u"name", {7, 0, 7, 0}, u"", false},
      {u",1,2,3,4,c,d", u"", {1, 2, 4, 6}, u"c", false},
      // The flag: capital TRUE anywhere after the first comma, even inside a word.
      {u"b,0,0,1,1,TRUEBLUE,0", u"b", {0, 0, 1, 1}, u"TRUEBLUE", true},
      {u"b,0,0,1,1,Caption,true", u"b", {0, 0, 1, 1}, u"Caption", false},
      {u"b,0,0,1,1,Caption,True", u"b", {0, 0, 1, 1}, u"Caption", false},
      {u"b,0,0,1,1,isTRUE?,0", u"b", {0, 0, 1, 1}, u"isTRUE?", true},
      // TRUE in the name does not count: only the part after the first comma is searched.
      {u"TRUE,0,0,1,1,c,FALSE", u"TRUE", {0, 0, 1, 1}, u"c", false},
      {u"b,0,0,1,1,c,TRU", u"b", {0, 0, 1, 1}, u"c", false},
  };
  for (const auto& c : cases) {
    const LayoutEntry e = ParseLayoutEntry(c.value);
    EXPECT_EQ(e.name, c.name) << Show(c.value);
    EXPECT_EQ(e.left, c.box.left) << Show(c.value);
    EXPECT_EQ(e.top, c.box.top) << Show(c.value);
    EXPECT_EQ(e.right, c.box.right) << Show(c.value);
    EXPECT_EQ(e.bottom, c.box.bottom) << Show(c.value);
    EXPECT_EQ(e.text, c.text) << Show(c.value);
    EXPECT_EQ(e.singlePicture, c.singlePicture) << Show(c.value);
  }
}

TEST(ParseDrawEntry, ReadsTheDrawingForm) {
  const struct {
    WString value;
    Box box;
    WString text;
  } cases[] = {
      {u"t,30,120,400,60,Hello, world,0", {30, 120, 430, 180}, u"Hello, world"},
      {u"x,1,2,3,4,TRUE", {1, 2, 4, 6}, u"4"},
      {u"x,5, 6, 7, 8,a,b", {5, 6, 12, 14}, u"a"},
      {u"x,5 ,6,7,8,a,b", {5, 0, 5, 0}, u"a"},
      {u"", {0, 0, 0, 0}, u""},
      {u"btnPng_close,560,8,32,32,,FALSE", {560, 8, 592, 40}, u""},
      {u"logo,10,10,64,64,logo.png,0", {10, 10, 74, 74}, u"logo.png"},
      // Everything between the fourth number and the last field, commas and blanks included.
      {u"k,1,2,3,4, a ,b, c ,end", {1, 2, 4, 6}, u" a ,b, c "},
      // No comma: the numbers come from the start of the value, and there is no text.
      {u"12", {12, 0, 12, 0}, u""},
      // Fewer than four commas left: a removal without a comma leaves the text as it is.
      {u"x,1,2,last", {1, 2, 1, 2}, u"2"},
      {u"x,1,2,3,last", {1, 2, 4, 2}, u"3"},
      {u"x,a,b,c,d,text,last", {0, 0, 0, 0}, u"text"},
  };
  for (const auto& c : cases) {
    const DrawEntry e = ParseDrawEntry(c.value);
    EXPECT_EQ(e.rect.left, c.box.left) << Show(c.value);
    EXPECT_EQ(e.rect.top, c.box.top) << Show(c.value);
    EXPECT_EQ(e.rect.right, c.box.right) << Show(c.value);
    EXPECT_EQ(e.rect.bottom, c.box.bottom) << Show(c.value);
    EXPECT_EQ(e.text, c.text) << Show(c.value);
  }
}

// Both forms read the numbers the same way; the draw form is checked here.
TEST(EntryNumbers, FollowTheFormattedInputRule) {
  const struct {
    WString value;
    Box box;
  } cases[] = {
      {u"x,-5,+6,7,-8,t,l", {-5, 6, 2, -2}},
      {u"x, \t-5,\r\n6,\v7,\f8,t,l", {-5, 6, 2, 14}},
      // A sign must be followed directly by a digit.
      {u"x,1,- 2,3,4,t,l", {1, 0, 1, 0}},
      {u"x,1,+-2,3,4,t,l", {1, 0, 1, 0}},
      // A blank before a comma, a missing number or a stray letter ends the reading.
      {u"x,1,2 ,3,4,t,l", {1, 2, 1, 2}},
      {u"x,1,,3,4,t,l", {1, 0, 1, 0}},
      {u"x,1,2,3x,4,t,l", {1, 2, 4, 2}},
      {u"x,1;2;3;4,t,l", {1, 0, 1, 0}},
      {u"x,abc,1,2,3", {0, 0, 0, 0}},
      // Reading ends after four numbers whatever follows.
      {u"x,1,2,3,4 5,t,l", {1, 2, 4, 6}},
      {u"x,1,2,3,4", {1, 2, 4, 6}},
      // Leading zeros and a full-width digit (not a decimal digit of the pattern).
      {u"x,007,0,0,0", {7, 0, 7, 0}},
      {u"x,1,\uFF12,3,4", {1, 0, 1, 0}},
      // Out-of-range numbers wrap modulo 2^32, and so do the sums.
      {u"x,2147483647,0,1,0", {INT32_MAX, 0, INT32_MIN, 0}},
      {u"x,4294967297,-2147483648,0,-1", {1, INT32_MIN, 1, INT32_MAX}},
      {u"x,2147483648,0,0,0", {INT32_MIN, 0, INT32_MIN, 0}},
      {u"x,99999999999999999999,0,0,0", {1661992959, 0, 1661992959, 0}},
  };
  for (const auto& c : cases) {
    const DrawEntry e = ParseDrawEntry(c.value);
    EXPECT_EQ(e.rect.left, c.box.left) << Show(c.value);
    EXPECT_EQ(e.rect.top, c.box.top) << Show(c.value);
    EXPECT_EQ(e.rect.right, c.box.right) << Show(c.value);
    EXPECT_EQ(e.rect.bottom, c.box.bottom) << Show(c.value);
    const LayoutEntry l = ParseLayoutEntry(c.value);
    EXPECT_EQ(l.left, c.box.left) << Show(c.value);
    EXPECT_EQ(l.bottom, c.box.bottom) << Show(c.value);
  }
}

TEST(ParseLayoutEntry, CutsNameAndCaptionToTheRecord) {
  const struct {
    size_t nameLength;
    size_t textLength;
    size_t expectedName;
    size_t expectedText;
  } cases[] = {
      {39, 99, 39, 99},
      {40, 100, 39, 99},
      {500, 5000, 39, 99},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const WString name(c.nameLength, u'n');
    const WString text(c.textLength, u't');
    const LayoutEntry e = ParseLayoutEntry(name + u",1,2,3,4," + text + u",FALSE");
    EXPECT_EQ(e.name, WString(c.expectedName, u'n')) << c.nameLength;
    EXPECT_EQ(e.text, WString(c.expectedText, u't')) << c.textLength;
    EXPECT_EQ(e.right, 4);
  }
}

TEST(ParseDrawEntry, KeepsATextOfAnyLength) {
  const WString text(5000, u'w');
  EXPECT_EQ(ParseDrawEntry(u"t,1,2,3,4," + text + u",0").text, text);
}

}  // namespace
