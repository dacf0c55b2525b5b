/*
 * Runs SkinPainter against fake files, text and images, and checks what it asks of them and which
 * pixels reach the canvas. The tests write a skin.ini, make one drawing call and then read the
 * recorded texts, the requested picture paths or the canvas. Texts and pictures get their place
 * and content from skin entries, which the caller's arguments can override. List button captions
 * take everything but the font name from the caller and the current directory.
 */
#include "skin/skin_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures.h"
#include "platform/fake/codepage.h"
#include "platform/fake/files.h"
#include "platform/fake/images.h"
#include "platform/fake/text.h"

namespace {

// Ends in a separator, which decides how the expected paths below look: the font path gets a
// second one, the picture path does not.
const WString kModuleDirectory = u"C:\\Updater\\";
const WString kSkinPath = u"C:\\Updater\\skins\\skin.ini";

class SkinDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.AddDirectory(u"C:\\Updater");
    files_.AddDirectory(u"C:\\Updater\\skins");
    files_.AddDirectory(u"C:\\Work");
    // The current directory differs from the module directory, so a path built from the wrong one
    // shows up in the expectations.
    files_.ChangeCurrentDirectory(u"C:\\Work");
    skinFile_.SetPath(kSkinPath);
  }

  // A second call replaces the whole file, which lets a test change an entry between two draws.
  void WriteSkin(const std::string& content) { files_.AddFile(kSkinPath, content); }

  FakeFiles files_;
  FakeCodepage codepage_;
  FakeTextRenderer text_;
  FakeImageDecoder images_;
  // Declared after the files and codepage it is built from, and before the painter that takes it;
  // members are initialised in this order.
  SkinFile skinFile_{files_, codepage_};
  WString moduleDirectory_ = kModuleDirectory;
  WString fontName_ = u"Skin.ttf";
  // The painter sees later changes to the directory and font name members, so they must outlive
  // it. The current directory comes through a callback, asked for when a font path is needed.
  SkinPainter painter_{
      text_, images_, skinFile_, moduleDirectory_, u'\\', fontName_, [this] { return files_.CurrentDirectory(); }};
  Picture canvas_{40, 30};
};

TEST(ExpandLineBreaks, ReplacesEveryWrittenCrLfWithABlankAndABreak) {
  struct Case {
    WString in;
    WString out;
  };
  // The inputs hold the four written characters \r\n, not a real break. Half a pair, the reverse
  // order, capitals and real breaks stay as they are. With two backslashes before the r, the first
  // is kept and the second starts the match.
  const std::vector<Case> cases = {
      {u"", u""},
      {u"plain", u"plain"},
      {u"one\\r\\ntwo", u"one \r\ntwo"},
      {u"a\\r\\nb\\r\\nc", u"a \r\nb \r\nc"},
      {u"\\r\\n", u" \r\n"},
      {u"end\\r\\n", u"end \r\n"},
      {u"\\r\\n\\r\\n", u" \r\n \r\n"},
      {u"half\\r", u"half\\r"},
      {u"\\n\\r", u"\\n\\r"},
      {u"\\R\\N", u"\\R\\N"},
      {u"x\\\\r\\ny", u"x\\ \r\ny"},
      {u"real\r\nbreak", u"real\r\nbreak"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandLineBreaks(c.in), c.out) << Utf16ToUtf8(c.in);
}

TEST_F(SkinDrawingTest, SkinTextTakesRectangleTextAndStyleFromItsArguments) {
  // Numbers are left, top, width and height, so 10,4,300,20 becomes the rectangle {10, 4, 310,
  // 24}. The text runs from the fourth number to the last comma, which keeps the comma in "Hello,
  // world".
  WriteSkin(
      "[TEXT]\n"
      "TITILE=t,10,4,300,20,Corvane HT40Q,0\n"
      "TWO=t,30,120,400,60,First\\r\\nSecond,0\n"
      "COMMA=t,1,2,3,4,Hello, world,0\n");
  struct Case {
    const char* what;
    WString key;
    int size;
    int alignment;
    uint32_t colour;
    // Empty means the entry's own text is drawn.
    WString callerText;
    Rect rect;
    TextAlign align;
    WString drawn;
  };
  // Alignment 0 is near, 1 centre and 2 far; other values fall back to near. A missing entry still
  // leads to one draw call, with an all-zero rectangle and whatever text the caller gave.
  const std::vector<Case> cases = {
      {"entry text", u"TITILE", 16, 0, 0xFFFFFF, u"", {10, 4, 310, 24}, TextAlign::kNear, u"Corvane HT40Q"},
      {"caller text wins", u"TITILE", 22, 2, 0x999999, u"v1.2.3", {10, 4, 310, 24}, TextAlign::kFar, u"v1.2.3"},
      {"escape in entry", u"TWO", 25, 1, 0x0000FF, u"", {30, 120, 430, 180}, TextAlign::kCenter, u"First \r\nSecond"},
      {"escape in caller text", u"TWO", 25, 0, 0, u"a\\r\\nb", {30, 120, 430, 180}, TextAlign::kNear, u"a \r\nb"},
      {"commas kept", u"COMMA", 12, 0, 0, u"", {1, 2, 4, 6}, TextAlign::kNear, u"Hello, world"},
      {"missing entry, caller text", u"NONE", 12, 0, 0, u"57%", {0, 0, 0, 0}, TextAlign::kNear, u"57%"},
      {"missing entry, no text", u"NONE", 12, 1, 0, u"", {0, 0, 0, 0}, TextAlign::kCenter, u""},
      {"unknown alignment is near", u"TITILE", 12, 7, 0, u"", {10, 4, 310, 24}, TextAlign::kNear, u"Corvane HT40Q"},
  };
  for (const auto& c : cases) {
    // The fake keeps adding to its list, so it is emptied for the count and index 0 to belong to
    // this case.
    text_.DrawnTexts().clear();
    painter_.DrawSkinText(canvas_, u"TEXT", c.key, c.size, c.alignment, c.colour, c.callerText);
    ASSERT_EQ(text_.DrawnTexts().size(), 1u) << c.what;
    const auto& drawn = text_.DrawnTexts()[0];
    EXPECT_EQ(drawn.text, c.drawn) << c.what;
    EXPECT_EQ(drawn.layout, c.rect) << c.what;
    EXPECT_EQ(drawn.style.emSizePixels, static_cast<float>(c.size)) << c.what;
    EXPECT_EQ(drawn.style.align, c.align) << c.what;
    EXPECT_EQ(drawn.style.colorRef, c.colour) << c.what;
    EXPECT_EQ(drawn.style.fontFile, u"C:\\Updater\\\\skins\\Fonts\\Skin.ttf") << c.what;
  }
}

TEST_F(SkinDrawingTest, EntryIsReadAgainAtEveryCall) {
  WriteSkin("[TEXT]\nA=t,1,1,10,10,Old,0\n");
  painter_.DrawSkinText(canvas_, u"TEXT", u"A", 12, 0, 0, u"");
  // Same key, new place and text: a painter that cached the first entry would draw "Old" again at
  // {1, 1, 11, 11}.
  WriteSkin("[TEXT]\nA=t,2,2,10,10,New,0\n");
  painter_.DrawSkinText(canvas_, u"TEXT", u"A", 12, 0, 0, u"");
  ASSERT_EQ(text_.DrawnTexts().size(), 2u);
  EXPECT_EQ(text_.DrawnTexts()[1].text, u"New");
  EXPECT_EQ(text_.DrawnTexts()[1].layout, (Rect{2, 2, 12, 12}));
}

TEST_F(SkinDrawingTest, FontFileFollowsTheFontNameSetAfterConstruction) {
  // Both members change after the painter was built, so this fails if it copied either of them.
  fontName_ = u"Other.ttf";
  moduleDirectory_ = u"D:\\Elsewhere\\";
  EXPECT_EQ(painter_.PageFontFile(), u"D:\\Elsewhere\\\\skins\\Fonts\\Other.ttf");
}

TEST_F(SkinDrawingTest, ListButtonTextIsCentredInTheCurrentDirectorysFontAsGiven) {
  WriteSkin("[TEXT]\nX=t,1,1,10,10,Entry,0\n");
  struct Case {
    WString text;
    Rect rect;
    uint32_t colour;
    int size;
  };
  // Written breaks and outer blanks reach the renderer untouched, unlike in DrawSkinText, which
  // expands the breaks.
  const std::vector<Case> cases = {
      {u"Next", {5, 6, 105, 46}, 0xFFFFFF, 20},
      {u"a\\r\\nb", {0, 0, 10, 10}, 0x464646, 19},
      {u" x ", {1, 2, 3, 4}, 0x0000FF, 15},
  };
  for (const auto& c : cases) {
    text_.DrawnTexts().clear();
    painter_.DrawListButtonText(canvas_, c.rect, c.size, c.colour, c.text);
    ASSERT_EQ(text_.DrawnTexts().size(), 1u);
    const auto& drawn = text_.DrawnTexts()[0];
    EXPECT_EQ(drawn.text, c.text);
    EXPECT_EQ(drawn.layout, c.rect);
    EXPECT_EQ(drawn.style.align, TextAlign::kCenter);
    EXPECT_EQ(drawn.style.colorRef, c.colour);
    EXPECT_EQ(drawn.style.emSizePixels, static_cast<float>(c.size));
    EXPECT_EQ(drawn.style.fontFile, u"C:\\Work\\skins\\Fonts\\Skin.ttf");
  }
  // A blank caption (the window buttons have one) draws nothing at all.
  text_.DrawnTexts().clear();
  for (const char16_t* blank : {u"", u" ", u"   "}) painter_.DrawListButtonText(canvas_, {0, 0, 9, 9}, 15, 0, blank);
  EXPECT_TRUE(text_.DrawnTexts().empty());
  // The font path follows the current directory at the time of the call, not the one in force when
  // the painter was built.
  files_.ChangeCurrentDirectory(u"C:\\Updater");
  EXPECT_EQ(painter_.ListButtonFontFile(), u"C:\\Updater\\skins\\Fonts\\Skin.ttf");
}

TEST_F(SkinDrawingTest, PicturePathRectangleAndOverride) {
  WriteSkin("[PNG]\nLOGO=p,10,5,2,2,logo.png,0\nDEEP=p,0,0,1,1,Images\\dongle.png,0\nEMPTY=\n");
  images_.AddPicture(u"C:\\Updater\\skins\\logo.png", Solid(2, 2, {10, 20, 30, 255}));
  images_.AddPicture(u"C:\\Updater\\skins\\Images\\dongle.png", Solid(1, 1, {1, 2, 3, 255}));

  // The entry's 2 x 2 rectangle at (10, 5) covers columns 10 and 11 and rows 5 and 6; right and
  // bottom are exclusive, so column 12 stays transparent.
  painter_.DrawSkinPicture(canvas_, u"PNG", u"LOGO", kModuleDirectory);
  EXPECT_EQ(At(canvas_, 10, 5), (Pixel{10, 20, 30, 255}));
  EXPECT_EQ(At(canvas_, 11, 6), (Pixel{10, 20, 30, 255}));
  EXPECT_EQ(At(canvas_, 12, 6), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(At(canvas_, 9, 5), (Pixel{0, 0, 0, 0}));

  // The caller's rectangle replaces the entry's, and the picture is scaled into it.
  painter_.DrawSkinPicture(canvas_, u"PNG", u"LOGO", kModuleDirectory, Rect{20, 20, 26, 24});
  // The 2 x 2 picture fills 6 x 4 pixels. It has one colour, so interpolation cannot change the
  // values.
  for (int y = 20; y < 24; ++y)
    for (int x = 20; x < 26; ++x) EXPECT_EQ(At(canvas_, x, y), (Pixel{10, 20, 30, 255}));
  EXPECT_EQ(At(canvas_, 26, 20), (Pixel{0, 0, 0, 0}));

  painter_.DrawSkinPicture(canvas_, u"PNG", u"DEEP", kModuleDirectory);
  EXPECT_EQ(At(canvas_, 0, 0), (Pixel{1, 2, 3, 255}));

  // The logo appears twice because each draw asks the decoder again. A subdirectory in the entry
  // is kept in the path.
  const std::vector<WString> expected = {u"C:\\Updater\\skins\\logo.png", u"C:\\Updater\\skins\\logo.png",
                                         u"C:\\Updater\\skins\\Images\\dongle.png"};
  EXPECT_EQ(images_.PictureRequests(), expected);
}

TEST_F(SkinDrawingTest, MissingPictureOrEntryDrawsNothing) {
  WriteSkin("[PNG]\nLOGO=p,0,0,40,30,absent.png,0\n");
  const Picture before = Solid(40, 30, {9, 8, 7, 255});
  for (const WString key : {u"LOGO", u"NONE"}) {
    // Starting from a filled canvas shows that a failed draw neither paints nor clears; the byte
    // count below relies on its 40 x 30 size with four bytes a pixel.
    canvas_ = before;
    painter_.DrawSkinPicture(canvas_, u"PNG", key, kModuleDirectory);
    EXPECT_TRUE(std::equal(canvas_.Data(), canvas_.Data() + 40 * 30 * 4, before.Data())) << Utf16ToUtf8(key);
  }
  // A missing entry has no file name, so the request that fails is for the bare skins directory.
  EXPECT_EQ(images_.PictureRequests().back(), u"C:\\Updater\\skins\\");
}

TEST_F(SkinDrawingTest, LoadedPicturesArePremultipliedWithTheirSize) {
  struct Case {
    Pixel straight;
    Pixel loaded;
  };
  // Colour is multiplied by alpha / 255 and rounded: 200 * 128 / 255 gives 100. Full alpha changes
  // nothing, zero alpha clears the colour, and alpha 1 turns 255 into 1.
  const std::vector<Case> cases = {
      {{200, 100, 50, 128}, {100, 50, 25, 128}},
      {{200, 100, 50, 255}, {200, 100, 50, 255}},
      {{200, 100, 50, 0}, {0, 0, 0, 0}},
      {{255, 255, 255, 1}, {1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    // Adding under the same path replaces the previous case's picture.
    images_.AddPicture(u"C:\\p.png", Solid(3, 2, c.straight));
    for (bool background : {false, true}) {
      Picture picture;
      PictureSize size;
      if (background)
        painter_.LoadBackgroundPicture(u"C:\\p.png", picture, &size);
      else
        painter_.LoadPicture(u"C:\\p.png", picture, &size);
      EXPECT_EQ(size.width, 3);
      EXPECT_EQ(size.height, 2);
      EXPECT_EQ(At(picture, 2, 1), c.loaded);
    }
  }
  // The two loaders use separate decoder requests, one per case each; mixing them up would upset
  // both counts.
  EXPECT_EQ(images_.BackgroundRequests().size(), cases.size());
  EXPECT_EQ(images_.PictureRequests().size(), cases.size());
}

TEST_F(SkinDrawingTest, UndecodableFileGivesAnEmptyPictureOfSizeZero) {
  // Picture and size start with stale values, so the test proves that a failed load resets both
  // rather than leaving them.
  Picture picture = Solid(4, 4, {1, 1, 1, 1});
  PictureSize size{7, 7};
  painter_.LoadPicture(u"C:\\missing.png", picture, &size);
  EXPECT_TRUE(picture.IsEmpty());
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);
  picture = Solid(4, 4, {1, 1, 1, 1});
  // The size argument is optional, and a null one is accepted on the failure path too.
  painter_.LoadBackgroundPicture(u"C:\\missing.bmp", picture, nullptr);
  EXPECT_TRUE(picture.IsEmpty());
}

}  // namespace
