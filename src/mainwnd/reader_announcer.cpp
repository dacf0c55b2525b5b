#include "mainwnd/reader_announcer.h"

#include <algorithm>

#include "mainwnd/page_texts.h"
#include "mainwnd/spoken_text.h"

void ReaderAnnouncer::Say(const std::vector<WString>& lines) { window_.Announce(JoinForSpeech(lines)); }

void ReaderAnnouncer::UpdatePageSaid(UpdateType device, bool connected) {
  heardDevice_ = device;
  heardConnected_ = connected;
}

void ReaderAnnouncer::MainPageSaid() {
  heardDevice_ = NODEVICE;
  heardConnected_ = false;
}

void ReaderAnnouncer::UpdatingPageSaid() {
  spokenTenth_ = 0;
  progressSpokenAt_.reset();
}

bool ReaderAnnouncer::IsNews(UpdateType device, bool connected) {
  if (device == NODEVICE || (device == heardDevice_ && connected == heardConnected_)) return false;
  heardDevice_ = device;
  heardConnected_ = connected;
  return true;
}

void ReaderAnnouncer::SayProgress(int progress) {
  const int tenth = std::min(progress, 100) / 10;
  if (tenth <= spokenTenth_) return;
  const uint32_t now = clock_.TickCount();
  if (progressSpokenAt_ && now - *progressSpokenAt_ < kProgressSpeechGapMs) return;
  progressSpokenAt_ = now;
  spokenTenth_ = tenth;
  window_.Announce(PercentText(tenth * 10));
}
