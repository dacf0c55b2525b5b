// The skin load alone, without the dialog: what skin.ini and the background say
// about the window and each control, read as a plain value, with no control
// picture decoded.
#include <gtest/gtest.h>

#include "platform/fake/platform.h"
#include "skin/skin_load.h"

namespace {

const WString kModule = u"C:\\Updater\\";
const WString kSkins = u"C:\\Updater\\skins\\";

// Loads the layout from whatever the fakes hold at the moment of the call, so files and pictures
// must be added first. The painter and the strings it is given live only for this call.
SkinLayout Read(FakePlatform& fake) {
  SkinFile skinFile(fake.files, fake.codepage);
  WString module = kModule, font;
  SkinPainter painter(fake.text, fake.images, skinFile, module, u'\\', font, [] { return WString(); });
  return ReadSkinLayout(skinFile, painter, fake.files, kSkins);
}

TEST(SkinLayout, ReadsTheWindowTheFontAndEveryControlWithoutDecodingItsPictures) {
  FakePlatform fake;
  fake.files.AddDirectory(u"C:\\Updater\\skins");
  // An entry reads name, left, top, width, height, caption and a flag. Keys 2, 4, 5 and 6 are left
  // out on purpose.
  fake.files.AddFile(kSkins + u"skin.ini",
                     "[MAINSCREENNEW]\r\nMain=bg.png\r\n[GLOBAL]\r\nFONTTTF=Deja\r\n"
                     "[MAIN]\r\n1=btnPng_min,500,8,32,32, ,FALSE\r\n3=button,400,300,140,40,Next,TRUE\r\n"
                     "7=file,100,250,300,40,Choose,FALSE\r\n8=bar,0,0,40000,40000,,FALSE\r\n");
  fake.files.AddFile(kSkins + u"bg.png", "png");
  fake.images.AddPicture(kSkins + u"bg.png", Picture(600, 400));

  const SkinLayout layout = Read(fake);
  // Stops the test here if there is no window, as the next lines read through the optional. The
  // window is one pixel smaller each way than its 600 x 400 background.
  ASSERT_TRUE(layout.window.has_value());
  EXPECT_EQ(layout.window->right, 599);
  EXPECT_EQ(layout.window->bottom, 399);
  EXPECT_FALSE(layout.cannotReadLine.has_value());
  EXPECT_EQ(layout.fontName, u"Deja");
  // Keys without an entry still get a control, so the list has eight and the control for key n is
  // at index n - 1.
  ASSERT_EQ(layout.controls.size(), 8u);
  // Width and height are added to the corner: 500,8,32,32 gives right 532 and bottom 40. The name
  // splits at its underscore, so btnPng_min gives the picture btnPng and the icon min, and TRUE in
  // the last field sets singlePicture.
  const struct {
    size_t index;
    Rect place;
    WString caption, pictureName, iconName;
    bool single;
  } cases[] = {
      {0, {500, 8, 532, 40}, u" ", u"btnPng", u"min", false},
      {1, {0, 0, 0, 0}, u"", u"", u"", false},  // no entry
      {2, {400, 300, 540, 340}, u"Next", u"button", u"", true},
      {6, {100, 250, 400, 290}, u"Choose", u"file", u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const SkinControl& control = layout.controls[c.index];
    EXPECT_EQ(control.key, AsciiToWide(std::to_string(c.index + 1)));
    EXPECT_EQ(control.place.left, c.place.left);
    EXPECT_EQ(control.place.right, c.place.right);
    EXPECT_EQ(control.place.bottom, c.place.bottom);
    EXPECT_EQ(control.caption, c.caption);
    EXPECT_EQ(control.pictureName, c.pictureName);
    EXPECT_EQ(control.iconName, c.iconName);
    EXPECT_EQ(control.singlePicture, c.single);
    EXPECT_FALSE(control.tooLargeLine.has_value());
  }
  ASSERT_TRUE(layout.controls[7].tooLargeLine.has_value());
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the line and leaves the rest open.
  EXPECT_EQ(layout.controls[7].tooLargeLine->rfind(u"LoadSkin: MAIN 8 (", 0), 0u);
  // The fake lists background requests apart from these, so reading the window's size does not
  // count here.
  EXPECT_TRUE(fake.images.PictureRequests().empty());
}

TEST(SkinLayout, WithoutABackgroundTheLineNamesWhatCouldNotBeRead) {
  // The first two cases give the same line, and only skinsFolderMissing tells them apart. Once
  // skin.ini is there, the line names the background file it points to.
  const struct {
    const char* what;
    bool folder;
    bool skinFile;
    WString line;
    bool folderMissing;
  } cases[] = {
      {"no skins folder", false, false, u"LoadSkin: cannot read C:\\Updater\\skins\\skin.ini", true},
      {"no skin.ini", true, false, u"LoadSkin: cannot read C:\\Updater\\skins\\skin.ini", false},
      {"no background", true, true, u"LoadSkin: cannot read C:\\Updater\\skins\\bg.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform fake;
    if (c.folder) fake.files.AddDirectory(u"C:\\Updater\\skins");
    if (c.skinFile) fake.files.AddFile(kSkins + u"skin.ini", "[MAINSCREENNEW]\r\nMain=bg.png\r\n");
    const SkinLayout layout = Read(fake);
    EXPECT_FALSE(layout.window.has_value());
    EXPECT_EQ(layout.cannotReadLine, std::optional<WString>(c.line));
    EXPECT_EQ(layout.skinsFolderMissing, c.folderMissing);
  }
}

// The focus outline's colour is the skin's "#RRGGBB"; any other form, or none,
// leaves the default.
TEST(SkinLayout, TheFocusColourIsReadFromGlobalOrLeftAtItsDefault) {
  // The skin writes red first, while the stored number has red in its lowest byte: #FFC040 becomes
  // 0x40C0FF. Exactly six hex digits after the # are taken, in either letter case; 16760896 is the
  // same FFC040 in decimal and is still refused.
  const struct {
    const char* line;
    uint32_t colour;
  } cases[] = {
      {"FOCUSCOLOR=#FFC040\r\n", 0x40C0FF},
      {"FOCUSCOLOR=#0a1b2c\r\n", 0x2C1B0A},
      {"", kDefaultFocusCueColor},
      {"FOCUSCOLOR=\r\n", kDefaultFocusCueColor},
      {"FOCUSCOLOR=FFC040\r\n", kDefaultFocusCueColor},
      {"FOCUSCOLOR=#FFC04\r\n", kDefaultFocusCueColor},
      {"FOCUSCOLOR=#FFC0400\r\n", kDefaultFocusCueColor},
      {"FOCUSCOLOR=#FFG040\r\n", kDefaultFocusCueColor},
      {"FOCUSCOLOR=16760896\r\n", kDefaultFocusCueColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    FakePlatform fake;
    fake.files.AddDirectory(u"C:\\Updater\\skins");
    // This skin names no background, so the colour has to be read even when the layout gets no
    // window.
    fake.files.AddFile(kSkins + u"skin.ini", std::string("[GLOBAL]\r\nFONTTTF=Deja\r\n") + c.line);
    EXPECT_EQ(Read(fake).focusCueColor, c.colour);
  }
}

}  // namespace
