#include "mainwnd/page_texts.h"

std::vector<PageItem> PageItemsOf(const PageState& state) {
  const UpdateType type = state.device;
  std::vector<PageItem> items;
  const auto text = [&](const char16_t* key, const WString& replacement = WString()) {
    items.push_back({&PageTextOf(key), nullptr, replacement});
  };
  const auto picture = [&](const char16_t* key) { items.push_back({nullptr, key, WString()}); };

  text(u"TITILE");
  text(u"BOTTOM");
  picture(u"LOGO");
  if (state.page != PGMAIN) {
    if (type == DevDongle) picture(u"DONGLE");
    if (type == DevHeadset) picture(u"HEADSET");
  }

  switch (state.page) {
    case PGMAIN:
      for (const char16_t* key :
           {u"PGMAIN_TEXT1", u"PGMAIN_TEXT2", u"PGMAIN_TEXT3", u"PGMAIN_TEXT4", u"PGMAIN_TEXT5", u"PGMAIN_TEXT6"})
        text(key);
      break;
    case PGUPDATE:
      if (type == DevDongle) text(u"PGUPDATE_DONGLE");
      if (type == DevHeadset) text(u"PGUPDATE_HEADSET");
      text(state.connected ? u"PGUPDATE_CONNECTED" : u"PGUPDATE_DISCONNECTED");
      text(u"PGUPDATE_TEXT");
      text(u"PGUPDATE_VER", state.deviceVersion);
      break;
    case PGUPDATING:
      text(u"PGUPDATING_UPDATING");
      text(u"PGUPDATING_TEXT1");
      text(u"PGUPDATING_TEXT2");
      text(u"PGUPDATING_SCHEDILE", PercentText(state.progress));
      break;
    case PGSUCCESS:
      text(u"PGSUCCESS_SUCCESS");
      for (const char16_t* key : {u"PGSUCCESS_TEXT1", u"PGSUCCESS_TEXT2", u"PGSUCCESS_TEXT3", u"PGSUCCESS_TEXT4"})
        text(key);
      text(u"PGSUCCESS_VER", state.fileVersion);
      break;
  }
  return items;
}
