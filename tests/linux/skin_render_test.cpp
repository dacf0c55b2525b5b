// The default skin drawn through the real pango/cairo text and gdk-pixbuf image
// backends; each page is saved under the build folder (skin-render/) to be looked at.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "dialog_pages.h"
#include "platform/linux/codepage.h"
#include "platform/linux/files.h"
#include "platform/linux/images.h"
#include "platform/linux/text.h"
#include "skin/skin_entries.h"

namespace {

// The skin in the source tree is checked in two ways: its entries are compared with the window and
// with the sizes of their picture files, and the dialog's pages are drawn and compared with one
// another. The fixture supplies the real file, codepage, text and image backends to both tests.
// The second test also writes each page as a PNG through SavePng.
const WString kModuleDirectory = Utf8ToUtf16(UPDATER_SOURCE_DIR "/");
const std::string kOutput = UPDATER_BINARY_DIR "/skin-render";

void SavePng(const Picture& picture, const std::string& path) {
  // The surface borrows the picture's pixels without copying them, so the picture must outlive it.
  // Cairo asks for a writable pointer, though saving only reads. A surface that couldn't be made
  // reports its error through the write below.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      const_cast<uint8_t*>(picture.Data()), CAIRO_FORMAT_ARGB32, picture.Width(), picture.Height(), picture.Stride());
  ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
  cairo_surface_destroy(surface);
}

// Members are built in the order they are declared, and skinFile_ and painter_ take references to
// those above them, so the backends have to stay first.
class DefaultSkin : public ::testing::Test {
 protected:
  void SetUp() override { skinFile_.SetPath(kModuleDirectory + u"skins/skin.ini"); }

  LinuxFiles files_;
  LinuxCodepage codepage_;
  LinuxTextRenderer text_;
  LinuxImageDecoder images_;
  SkinFile skinFile_{files_, codepage_};
  WString fontName_ = skinFile_.GetString(u"GLOBAL", u"FONTTTF", u"Segoe UI");
  // Gives the module folder without its closing slash: "/src/" becomes "/src".
  SkinPainter painter_{text_, images_, skinFile_, kModuleDirectory, u'/', fontName_, [] {
                         return kModuleDirectory.substr(0, kModuleDirectory.size() - 1);
                       }};
};

TEST_F(DefaultSkin, EveryEntryIsPresentAndFitsTheWindow) {
  SkinFile skin(files_, codepage_);
  skin.SetPath(kModuleDirectory + u"skins/skin.ini");
  EXPECT_TRUE(files_.Exists(kModuleDirectory + u"skins/Fonts/" + skin.GetString(u"GLOBAL", u"FONTTTF", u"")));
  Picture background;
  PictureSize size;
  painter_.LoadBackgroundPicture(kModuleDirectory + u"skins/" + skin.GetString(u"MAINSCREENNEW", u"Main", u""),
                                 background, &size);
  // The window is one pixel smaller than its background in each direction.
  const Rect window{0, 0, size.width - 1, size.height - 1};
  ASSERT_EQ(window.Width(), 599);
  ASSERT_EQ(window.Height(), 399);
  for (const auto& [section, key] : dialog_pages::AllKeys()) {
    // The marker tells a key that is absent from one that is present with an empty value.
    const WString value = skin.GetString(section, key, u"<missing>");
    EXPECT_NE(value, u"<missing>") << Utf16ToUtf8(section + u"/" + key);
    // These two sections hold a bare file name, with no rectangle to check.
    if (section == u"GLOBAL" || section == u"MAINSCREENNEW") continue;
    const DrawEntry entry = ParseDrawEntry(value);
    EXPECT_FALSE(entry.rect.IsEmpty()) << Utf16ToUtf8(key);
    EXPECT_GE(entry.rect.left, 0) << Utf16ToUtf8(key);
    EXPECT_GE(entry.rect.top, 0) << Utf16ToUtf8(key);
    // Right and bottom are exclusive, so an entry may reach 599 and 399 exactly.
    EXPECT_LE(entry.rect.right, window.Width()) << Utf16ToUtf8(key);
    EXPECT_LE(entry.rect.bottom, window.Height()) << Utf16ToUtf8(key);
    if (section == u"PNG") {
      Picture picture;
      painter_.LoadPicture(kModuleDirectory + u"skins/" + entry.text, picture);
      EXPECT_EQ(picture.Width(), entry.rect.Width()) << Utf16ToUtf8(key) << " is drawn at its own size";
      EXPECT_EQ(picture.Height(), entry.rect.Height()) << Utf16ToUtf8(key);
    }
    if (section == u"MAIN") {
      const LayoutEntry control = ParseLayoutEntry(value);
      EXPECT_FALSE(control.singlePicture) << Utf16ToUtf8(key);
      // Buttons with btnPng in their name share one frame picture, and it is the frame that must
      // fill the button's box; the icon's size isn't checked here.
      WString name = control.name.find(u"btnPng") != WString::npos ? u"btnPng" : control.name;
      for (const WString state : {u"_normal.png", u"_over.png", u"_down.png", u"_disable.png"}) {
        Picture picture;
        painter_.LoadPicture(kModuleDirectory + u"skins/" + name + state, picture);
        EXPECT_EQ(picture.Width(), control.right - control.left) << Utf16ToUtf8(name + state);
        EXPECT_EQ(picture.Height(), control.bottom - control.top) << Utf16ToUtf8(name + state);
      }
    }
  }
}

TEST_F(DefaultSkin, EachPageOfTheDialogIsDrawnAndSavedForReview) {
  // The result is ignored because the folder may remain from an earlier run; if it really can't be
  // made, SavePng fails.
  mkdir(kOutput.c_str(), 0755);
  const auto pages = dialog_pages::RenderPages(files_, codepage_, text_, images_, kModuleDirectory);
  ASSERT_EQ(pages.size(), 4u);
  for (size_t i = 0; i < pages.size(); ++i) {
    SavePng(pages[i].picture, kOutput + "/" + pages[i].name + ".png");
    // Each page differs from the one before it in far more than a few pixels.
    const Picture& previous = pages[i == 0 ? 1 : i - 1].picture;
    int changed = 0;
    for (int y = 0; y < previous.Height(); ++y)
      for (int x = 0; x < previous.Width() * 4; ++x) changed += pages[i].picture.Row(y)[x] != previous.Row(y)[x];
    EXPECT_GT(changed, 5000) << pages[i].name;
  }
}

}  // namespace
