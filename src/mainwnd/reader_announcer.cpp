#include "mainwnd/reader_announcer.h"

#include <algorithm>

#include "mainwnd/spoken_text.h"

WString ReaderAnnouncer::SkinText(const char16_t* key, const WString& replacement) const {
  return painter_.PlaceSkinText(u"TEXT", key, replacement).text;
}

void ReaderAnnouncer::Say(const std::vector<WString>& lines) { window_.Announce(JoinForSpeech(lines)); }

void ReaderAnnouncer::SayPage(const PageState& page) {
  if (window_.ReadersListening()) {
    const SkinFile::Snapshot snapshot(skinFile_);
    std::vector<WString> lines;
    for (const PageItem& item : PageItemsOf(page)) {
      // The window's title and copyright frame every page; the percentage is spoken as it changes.
      if (item.text == nullptr || item.text->part == TextPart::kTitle || item.text->part == TextPart::kFooter ||
          item.text->part == TextPart::kProgress)
        continue;
      // The success page shows the new version alone; spoken alone it says nothing
      // of what it is, so it is told with the update page's label for it.
      if (WString(item.text->key) == u"PGSUCCESS_VER") lines.push_back(SkinText(u"PGUPDATE_TEXT"));
      lines.push_back(SkinText(item.text->key, item.replacement));
    }
    Say(lines);
  }
  if (page.page == PGUPDATING) {
    spokenTenth_ = 0;
    progressSpokenAt_.reset();
  } else if (page.page == PGUPDATE) {
    heardDevice_ = page.device;
    heardConnected_ = page.connected;
  } else if (page.page == PGMAIN) {
    heardDevice_ = NODEVICE;
    heardConnected_ = false;
  }
}

void ReaderAnnouncer::SayDeviceChange(PageId page, UpdateType pageDevice, const WString& version, bool dongle,
                                      bool headset) {
  if (page != PGMAIN && page != PGUPDATE) return;
  const bool connected = (pageDevice == DevDongle && dongle) || (pageDevice == DevHeadset && headset);
  const UpdateType spoken = pageDevice != NODEVICE ? pageDevice : heardDevice_;
  if (spoken == NODEVICE || (spoken == heardDevice_ && connected == heardConnected_)) return;
  heardDevice_ = spoken;
  heardConnected_ = connected;
  if (!window_.ReadersListening()) return;
  const SkinFile::Snapshot snapshot(skinFile_);
  std::vector<WString> lines{SkinText(spoken == DevDongle ? u"PGUPDATE_DONGLE" : u"PGUPDATE_HEADSET"),
                             SkinText(connected ? u"PGUPDATE_CONNECTED" : u"PGUPDATE_DISCONNECTED")};
  if (connected) {
    lines.push_back(SkinText(u"PGUPDATE_TEXT"));
    lines.push_back(SkinText(u"PGUPDATE_VER", version));
  }
  Say(lines);
}

void ReaderAnnouncer::SayProgress(int progress) {
  const int tenth = std::min(progress, 100) / 10;
  if (tenth <= spokenTenth_ || !window_.ReadersListening()) return;
  const uint32_t now = clock_.TickCount();
  if (progressSpokenAt_ && now - *progressSpokenAt_ < kProgressSpeechGapMs) return;
  progressSpokenAt_ = now;
  spokenTenth_ = tenth;
  window_.Announce(PercentText(tenth * 10));
}

void ReaderAnnouncer::SayMessage(const WString& message) {
  if (!window_.ReadersListening()) return;
  std::vector<WString> lines(1);
  for (const char16_t c : message) {
    if (c == u'\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  Say(lines);
}
