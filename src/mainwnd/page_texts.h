// Every text a page can draw, in one table that the painter, the readers and
// the tests all read: its skin entry, how it is drawn, and what readers take it
// for. A text's place in the table is its reader node's id, so the id stays the
// same for as long as the text is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/update_type.h"
#include "mainwnd/page_model.h"
#include "platform/text_renderer.h"
#include "platform/wtext.h"

enum class TextPart {
  // The window's texts: the title names the window, the copyright line closes it.
  kTitle,
  kFooter,
  // The first text of each page names it; readers jump between headings.
  kHeading,
  kBody,
  // The updating page's percentage, spoken as it changes rather than with the page.
  kProgress,
};

struct PageTextSpec {
  // The entry's key in section TEXT.
  const char16_t* key;
  int size;  // pixels
  TextAlign alignment;
  // 0x00BBGGRR
  uint32_t colour;
  TextPart part;
};

inline constexpr uint32_t kPageTextColor = 0xFFFFFF;
inline constexpr uint32_t kFooterColor = 0x999999;

inline constexpr PageTextSpec kPageTexts[] = {
    {u"TITILE", 16, TextAlign::kNear, kPageTextColor, TextPart::kTitle},
    {u"BOTTOM", 12, TextAlign::kNear, kFooterColor, TextPart::kFooter},
    {u"PGMAIN_TEXT1", 25, TextAlign::kNear, kPageTextColor, TextPart::kHeading},
    {u"PGMAIN_TEXT2", 25, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGMAIN_TEXT3", 25, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGMAIN_TEXT4", 25, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGMAIN_TEXT5", 25, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGMAIN_TEXT6", 25, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGUPDATE_DONGLE", 51, TextAlign::kNear, kPageTextColor, TextPart::kHeading},
    {u"PGUPDATE_HEADSET", 51, TextAlign::kNear, kPageTextColor, TextPart::kHeading},
    {u"PGUPDATE_CONNECTED", 22, TextAlign::kFar, kPageTextColor, TextPart::kBody},
    {u"PGUPDATE_DISCONNECTED", 22, TextAlign::kFar, kPageTextColor, TextPart::kBody},
    {u"PGUPDATE_TEXT", 22, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGUPDATE_VER", 22, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGUPDATING_UPDATING", 51, TextAlign::kNear, kPageTextColor, TextPart::kHeading},
    {u"PGUPDATING_TEXT1", 22, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGUPDATING_TEXT2", 22, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGUPDATING_SCHEDILE", 22, TextAlign::kCenter, kPageTextColor, TextPart::kProgress},
    {u"PGSUCCESS_SUCCESS", 51, TextAlign::kNear, kPageTextColor, TextPart::kHeading},
    {u"PGSUCCESS_TEXT1", 22, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGSUCCESS_TEXT2", 22, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGSUCCESS_TEXT3", 22, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGSUCCESS_TEXT4", 22, TextAlign::kNear, kPageTextColor, TextPart::kBody},
    {u"PGSUCCESS_VER", 22, TextAlign::kCenter, kPageTextColor, TextPart::kBody},
};

// The table's row of `key`. A page that names a text the table lacks is a
// fault of this program, met by the first test that shows the page.
constexpr const PageTextSpec& PageTextOf(std::u16string_view key) {
  for (const PageTextSpec& text : kPageTexts)
    if (key == text.key) return text;
  throw "a page text that is not in the table";
}

// The reader node of a text: 100 and up, clear of the controls' 1 and up.
constexpr int ReaderIdOf(const PageTextSpec& text) { return 100 + static_cast<int>(&text - kPageTexts); }

// One text or picture of a page, in the order it is drawn.
struct PageItem {
  // A text's row of the table; nullptr for a picture.
  const PageTextSpec* text;
  // A picture's key in section PNG.
  const char16_t* picture;
  // Texts only: when not empty, the text that replaces the entry's own.
  WString replacement;
};

// What a page shows besides its controls, from what the dialog knows at the time.
struct PageState {
  PageId page = PGMAIN;
  UpdateType device = NODEVICE;
  bool connected = false;
  WString deviceVersion;
  int progress = 0;
  WString fileVersion;
};

// The page's texts and pictures: the window's title and copyright, the logo,
// the device's picture off the main page, and the page's own texts.
std::vector<PageItem> PageItemsOf(const PageState& state);

// The updating page's percentage, as drawn and as spoken.
inline WString PercentText(int percent) { return AsciiToWide(std::to_string(percent) + "%"); }
