// The dialog painted at other densities than 96 DPI: texts are laid out at the
// scaled size in the device image of their entries, controls land on the device
// image of their rectangles, pictures drawn at twice the density take the place of
// the plain ones above the unit scale, and a partial repaint at a fractional scale gives the
// same pixels as a whole one.
#include <gtest/gtest.h>

#include "base/diagnostic_log.h"
#include "device/device_watch.h"
#include "fake_skin.h"
#include "log_messages.h"
#include "mainwnd/nuvex_dlg.h"
#include "pictures.h"

namespace {

// Opaque, blue channel `blue`.
Picture Blue(int width, int height, uint8_t blue) { return Solid(width, height, Pixel{blue, 0, 0, 255}); }

class ScaledPaint : public ::testing::Test {
 protected:
  ScaledPaint() {
    fake_skin::AddPictures(fake_);
    fake_.files.AddFile(fake_skin::kSkins + u"skin.ini", fake_skin::kIni);
    values_.moduleDirectory = fake_skin::kModule;
  }

  // Twins drawn at twice the density: a background of blue 50, a logo and the
  // big buttons' normal face (which stands in for their other states) of blue 100.
  void AddHiResTwins() {
    for (const auto& [name, picture] : {std::pair<WString, Picture>{u"background@2x.png", Blue(1200, 800, 50)},
                                        std::pair<WString, Picture>{u"logo@2x.png", Blue(56, 56, 100)},
                                        std::pair<WString, Picture>{u"button_normal@2x.png", Blue(16, 16, 100)}}) {
      fake_.files.AddFile(fake_skin::kSkins + name, "png");
      fake_.images.AddPicture(fake_skin::kSkins + name, picture);
    }
  }

  Picture PaintWhole(CNuvexDlg& dialog, const DeviceScale& scale) {
    Picture frame(scale.ToDevice(599), scale.ToDevice(399));
    dialog.OnPaint(frame, Rect{0, 0, 599, 399}, scale);
    return frame;
  }

  FakePlatform fake_;
  ProcessValues values_;
  DiagnosticLog log_{fake_.clock, fake_.files, fake_.codepage};
};

TEST_F(ScaledPaint, TextsAreLaidOutAtTheScaledSize) {
  for (double factor : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(factor);
    const DeviceScale scale{factor};
    DeviceWatch devices(fake_.platform, values_.moduleDirectory, log_);
    CNuvexDlg dialog(fake_.platform, values_, log_, devices, [] {});
    dialog.LoadSkin();
    fake_.text.DrawnTexts().clear();
    PaintWhole(dialog, scale);
    bool title = false, caption = false;
    for (const auto& drawn : fake_.text.DrawnTexts()) {
      if (drawn.text == u"Updater") {
        title = true;
        EXPECT_EQ(drawn.layout, scale.ToDevice(Rect{52, 12, 472, 36}));
        EXPECT_FLOAT_EQ(drawn.style.emSizePixels, static_cast<float>(16 * factor));
      }
      // The Next button's caption, in the button's own device-sized buffer.
      if (drawn.text == u"Next") {
        caption = true;
        const Rect button = scale.ToDevice(Rect{444, 306, 584, 346});
        EXPECT_EQ(drawn.layout, (Rect{0, 0, button.Width(), button.Height()}));
        EXPECT_FLOAT_EQ(drawn.style.emSizePixels, static_cast<float>(20 * factor));
      }
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(caption);
  }
}

// The Next button's face is an 8 x 8 picture of blue 200 in the button's top-left
// corner; the rest of the button shows the background.
TEST_F(ScaledPaint, ControlsLandOnTheirDeviceRectangles) {
  for (double factor : {1.5, 2.0}) {
    SCOPED_TRACE(factor);
    const DeviceScale scale{factor};
    DeviceWatch devices(fake_.platform, values_.moduleDirectory, log_);
    CNuvexDlg dialog(fake_.platform, values_, log_, devices, [] {});
    dialog.LoadSkin();
    dialog.ShowPageControls();
    const Picture frame = PaintWhole(dialog, scale);
    ASSERT_EQ(frame.Width(), scale.ToDevice(599));
    const Rect face = scale.ToDevice(Rect{444, 306, 452, 314});
    EXPECT_EQ(At(frame, face.left + 1, face.top + 1)[0], 200);
    EXPECT_EQ(At(frame, face.right - 2, face.bottom - 2)[0], 200);
    EXPECT_EQ(At(frame, face.left - 1, face.top + 1)[0], 0);
    EXPECT_EQ(At(frame, face.right + 1, face.top + 1)[0], 0);
  }
}

TEST_F(ScaledPaint, PicturesAtTwiceTheDensityAreUsedAboveTheUnitScale) {
  AddHiResTwins();
  const struct {
    double factor;
    uint8_t background;
    uint8_t logo;  // and the big buttons' faces
  } cases[] = {{1.0, 0, 200}, {1.25, 50, 100}, {1.5, 50, 100}, {2.0, 50, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    const DeviceScale scale{c.factor};
    DeviceWatch devices(fake_.platform, values_.moduleDirectory, log_);
    CNuvexDlg dialog(fake_.platform, values_, log_, devices, [] {});
    dialog.LoadSkin();
    dialog.ShowPageControls();
    const Picture frame = PaintWhole(dialog, scale);
    const Rect logo = scale.ToDevice(Rect{14, 10, 42, 38});
    EXPECT_EQ(At(frame, (logo.left + logo.right) / 2, (logo.top + logo.bottom) / 2)[0], c.logo);
    EXPECT_EQ(At(frame, scale.ToDevice(300), scale.ToDevice(300))[0], c.background);
    // Inside the Next button, away from its face: the button's piece of the background.
    const Rect next = scale.ToDevice(Rect{444, 306, 584, 346});
    EXPECT_EQ(At(frame, next.right - 3, next.bottom - 3)[0], c.background);
    // Its (disabled) face: 8 x 8 logical pixels in its top-left corner.
    EXPECT_EQ(At(frame, next.left + 3, next.top + 3)[0], c.logo);
  }
}

// A twin of another size than twice its picture's would be stretched (a page
// picture) or cut (a button face): the picture is scaled instead, and the twin
// named once in the log however often it is drawn.
TEST_F(ScaledPaint, TwinsNotTwiceTheSizeOfTheirPicturesAreNotUsed) {
  AddHiResTwins();
  for (const auto& [name, picture] : {std::pair<WString, Picture>{u"logo@2x.png", Blue(50, 56, 100)},
                                      std::pair<WString, Picture>{u"button_normal@2x.png", Blue(16, 8, 100)},
                                      std::pair<WString, Picture>{u"background@2x.png", Blue(1000, 800, 50)}})
    fake_.images.AddPicture(fake_skin::kSkins + name, picture);
  const DeviceScale scale{2.0};
  DeviceWatch devices(fake_.platform, values_.moduleDirectory, log_);
  CNuvexDlg dialog(fake_.platform, values_, log_, devices, [] {});
  dialog.LoadSkin();
  dialog.ShowPageControls();
  PaintWhole(dialog, scale);
  const Picture frame = PaintWhole(dialog, scale);
  EXPECT_EQ(At(frame, 2 * 28, 2 * 24)[0], 200);             // the logo
  EXPECT_EQ(At(frame, 2 * 444 + 3, 2 * 306 + 14)[0], 200);  // the Next button's face, low in its 8 x 8
  EXPECT_EQ(At(frame, 2 * 300, 2 * 300)[0], 0);             // the background itself, scaled
  const std::string skins = Utf16ToUtf8(fake_skin::kSkins);
  std::vector<std::string> named;
  for (const std::string& message : LogMessages(fake_.files))
    if (message.find("twice") != std::string::npos) named.push_back(message);
  EXPECT_EQ(named, (std::vector<std::string>{
                       "Skin: " + skins + "background@2x.png is not twice the size of " + skins +
                           "background.png and is not used",
                       "Skin: " + skins + "button_normal@2x.png is not twice the size of " + skins +
                           "button_normal.png and is not used",
                       "Skin: " + skins + "logo@2x.png is not twice the size of " + skins + "logo.png and is not used",
                   }));
}

TEST_F(ScaledPaint, PartialRepaintAtAFractionalScaleMatchesTheWholePaint) {
  const DeviceScale scale{1.5};
  DeviceWatch devices(fake_.platform, values_.moduleDirectory, log_);
  CNuvexDlg dialog(fake_.platform, values_, log_, devices, [] {});
  dialog.LoadSkin();
  const Picture whole = PaintWhole(dialog, scale);
  for (const Rect& dirty : {Rect{37, 203, 101, 229}, Rect{443, 305, 445, 347}, Rect{1, 1, 2, 2}}) {
    Picture frame = Solid(whole.Width(), whole.Height(), Pixel{7, 7, 7, 7});
    dialog.OnPaint(frame, dirty, scale);
    const Rect device = scale.ToDevice(dirty);
    for (int y = device.top; y < device.bottom; ++y)
      for (int x = device.left; x < device.right; ++x) ASSERT_EQ(At(frame, x, y), At(whole, x, y)) << x << "," << y;
  }
}

}  // namespace
