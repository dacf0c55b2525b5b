// Texts whose skin entry gives them no rectangle to keep to: a missing entry
// (all zero) or a rectangle of zero size is unbounded along that side, so the
// text is drawn also when the painted area lies away from its rectangle.
#include "dialog_harness.h"
#include "dialog_probe.h"

namespace {

constexpr int kDongleVid = 0x3A61, kDonglePid = 0x000E;

class PageTextReach : public DialogHarness {
 protected:
  void WriteSkin(const std::string& texts) {
    const WString skins = WString(kModuleDirectory) + u"skins\\";
    fake_.files.AddDirectory(skins);
    fake_.files.AddFile(skins + u"skin.ini", "[MAINSCREENNEW]\r\nMain=bg.png\r\n[TEXT]\r\n" + texts);
    fake_.files.AddFile(skins + u"bg.png", "png");
    fake_.images.AddPicture(skins + u"bg.png", Picture(600, 400));
  }

  // The texts one paint of `dirty` hands to the text engine, with their layout rectangles.
  std::vector<std::pair<WString, Rect>> Painted(CNuvexDlg& dialog, const Rect& dirty) {
    fake_.text.DrawnTexts().clear();
    Picture frame(599, 399);
    dialog.OnPaint(frame, dirty, DeviceScale{});
    std::vector<std::pair<WString, Rect>> texts;
    for (const auto& drawn : fake_.text.DrawnTexts()) texts.push_back({drawn.text, drawn.layout});
    return texts;
  }
};

bool Holds(const std::vector<std::pair<WString, Rect>>& texts, const WString& text, const Rect& layout) {
  return std::find(texts.begin(), texts.end(), std::make_pair(text, layout)) != texts.end();
}

TEST_F(PageTextReach, TextWithoutRectangleIsDrawnWhereverThePaintFalls) {
  // The update page's version has no entry at all: drawn from the origin, unbounded.
  WriteSkin("PGUPDATE_TEXT=t,300,300,100,30,Version,0\r\n");
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    probe::Press(dialog, DialogControl::kNext);
    ASSERT_EQ(dialog.Page(), PGUPDATE);
    values_.deviceVersion = u"v1.0.2";
    for (const Rect& dirty : {Rect{0, 0, 599, 399}, kConnectionArea, Rect{500, 350, 510, 360}}) {
      const auto texts = Painted(dialog, dirty);
      EXPECT_TRUE(Holds(texts, u"v1.0.2", Rect{0, 0, 0, 0})) << dirty.left << "," << dirty.top;
      // A text with a rectangle of its own is drawn only where the paint meets it.
      EXPECT_EQ(Holds(texts, u"Version", Rect{300, 300, 400, 330}), Intersects(dirty, Rect{300, 300, 400, 330}));
    }
  });
}

TEST_F(PageTextReach, PercentageOfZeroSizeIsDrawnAtEveryTick) {
  // The percentage is centred on a point of the left edge of the area each tick
  // repaints: half of it falls inside that area.
  WriteSkin("PGUPDATING_SCHEDILE=p,36,215,0,0,,0\r\nPGUPDATING_TEXT1=t,300,300,100,30,Updating,0\r\n");
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({60000, std::string()});
  RunDialog([&](CNuvexDlg& dialog) {
    OpenUpdatePageWithFile(u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef");
    probe::Press(dialog, DialogControl::kUpdate);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.UpdateProgress() >= 5; }, 5000));
    const WString percent = AsciiToWide(std::to_string(dialog.UpdateProgress()) + "%");
    const auto texts = Painted(dialog, kPercentageArea);
    EXPECT_TRUE(Holds(texts, percent, Rect{36, 215, 36, 215}));
    EXPECT_FALSE(Holds(texts, u"Updating", Rect{300, 300, 400, 330}));
  });
}

}  // namespace
