// The page painter: the skin's background, then the current page's texts and
// pictures from the skin, then the controls on top. The list of the page's
// texts is also what assistive technology is told (accessibility.cpp).
#include <algorithm>
#include <cstdio>

#include "controls/bitmap_helpers.h"
#include "mainwnd/nuvex_dlg.h"

namespace {

constexpr int kNear = 0, kCenter = 1, kFar = 2;
constexpr uint32_t kGrey = 0x999999;

}  // namespace

// Only `dirty` reaches the screen, so only what meets it is composed again.
void CNuvexDlg::OnPaint(Picture& frame, const Rect& dirty) {
  const Rect area{std::max(dirty.left, 0), std::max(dirty.top, 0), std::min(dirty.right, frame.Width()),
                  std::min(dirty.bottom, frame.Height())};
  if (area.IsEmpty()) return;
  // Outside a background smaller than the window the canvas is opaque black.
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(frame.Row(y));
    std::fill(row + area.left, row + area.right, 0xFF000000u);
  }
  CopyPicture(frame, Point{area.left, area.top}, background_, area);
  // One read of the skin file serves the whole paint; the next paint reads it anew.
  const SkinFile::Snapshot snapshot(skinFile_);
  PaintPage(frame, &area);
  controls_.Paint(frame, area);
}

std::vector<PageItem> CNuvexDlg::PageItems() const {
  const UpdateType type = values_.currentUpdateType;
  std::vector<PageItem> items;
  const auto text = [&](const char16_t* key, int size, int alignment, uint32_t colour, const WString& replacement) {
    items.push_back({PageItem::kText, key, size, alignment, colour, replacement});
  };
  const auto picture = [&](const char16_t* key) { items.push_back({PageItem::kPicture, key, 0, 0, 0, u""}); };

  text(u"TITILE", 16, kNear, kPageTextColor, u"");
  text(u"BOTTOM", 12, kNear, kGrey, u"");
  picture(u"LOGO");
  if (page_ != PGMAIN) {
    if (type == DevDongle) picture(u"DONGLE");
    if (type == DevHeadset) picture(u"HEADSET");
  }

  switch (page_) {
    case PGMAIN:
      for (const char16_t* key :
           {u"PGMAIN_TEXT1", u"PGMAIN_TEXT2", u"PGMAIN_TEXT3", u"PGMAIN_TEXT4", u"PGMAIN_TEXT5", u"PGMAIN_TEXT6"})
        text(key, 25, kNear, kPageTextColor, u"");
      break;
    case PGUPDATE: {
      if (type == DevDongle) text(u"PGUPDATE_DONGLE", 51, kNear, kPageTextColor, u"");
      if (type == DevHeadset) text(u"PGUPDATE_HEADSET", 51, kNear, kPageTextColor, u"");
      // Asked of the presence library each time, so an unplugged device shows at once.
      const bool connected =
          (type == DevDongle && presence_.IsDongleAttached()) || (type == DevHeadset && presence_.IsHeadsetAttached());
      text(connected ? u"PGUPDATE_CONNECTED" : u"PGUPDATE_DISCONNECTED", 22, kFar, kPageTextColor, u"");
      text(u"PGUPDATE_TEXT", 22, kNear, kPageTextColor, u"");
      text(u"PGUPDATE_VER", 22, kNear, kPageTextColor, values_.deviceVersion);
      break;
    }
    case PGUPDATING: {
      text(u"PGUPDATING_UPDATING", 51, kNear, kPageTextColor, u"");
      text(u"PGUPDATING_TEXT1", 22, kNear, kPageTextColor, u"");
      text(u"PGUPDATING_TEXT2", 22, kNear, kPageTextColor, u"");
      char percent[16];
      std::snprintf(percent, sizeof percent, "%d%%", updateProgress_);
      text(u"PGUPDATING_SCHEDILE", 22, kCenter, kPageTextColor, AsciiToWide(percent));
      break;
    }
    case PGSUCCESS:
      text(u"PGSUCCESS_SUCCESS", 51, kNear, kPageTextColor, u"");
      for (const char16_t* key : {u"PGSUCCESS_TEXT1", u"PGSUCCESS_TEXT2", u"PGSUCCESS_TEXT3", u"PGSUCCESS_TEXT4"})
        text(key, 22, kNear, kPageTextColor, u"");
      text(u"PGSUCCESS_VER", 22, kCenter, kPageTextColor, values_.fileVersion);
      break;
  }
  return items;
}

void CNuvexDlg::PaintPage(Picture& canvas, const Rect* clip) {
  for (const PageItem& item : PageItems()) {
    if (item.kind == PageItem::kText)
      skinPainter_.DrawSkinText(canvas, u"TEXT", item.key, item.size, item.alignment, item.colour, item.text, clip);
    else
      skinPainter_.DrawSkinPicture(canvas, u"PNG", item.key, values_.moduleDirectory, std::nullopt, clip);
  }
}
