// What readers are told wherever the focus is, and what they have been told:
// each device change the owner can see is spoken once, each tenth of the
// progress once and no faster than it can be said.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/update_type.h"
#include "platform/clock.h"
#include "platform/window_host.h"

class ReaderAnnouncer {
 public:
  ReaderAnnouncer(WindowHost& window, Clock& clock) : window_(window), clock_(clock) {}

  // Speaks the lines as one text (JoinForSpeech).
  void Say(const std::vector<WString>& lines);

  // A page has been spoken. The update page told its device's state with it;
  // the main page starts over, so the device the next poll finds is told anew;
  // the updating page starts the progress at nothing said.
  void UpdatePageSaid(UpdateType device, bool connected);
  void MainPageSaid();
  void UpdatingPageSaid();

  // Whether the device the owner sees, and whether it is plugged in, is news to
  // readers; news is remembered as heard.
  bool IsNews(UpdateType device, bool connected);
  // The device readers heard of last (NODEVICE: none since the main page was said).
  UpdateType HeardDevice() const { return heardDevice_; }

  // Speaks the progress when it reaches a tenth not yet spoken. Tenths that come
  // faster than a reader can say them (the last ones of a dongle's update come
  // within a second) would hold back the result behind them: they are left out,
  // and the next one says where the progress is.
  void SayProgress(int progress);

 private:
  static constexpr uint32_t kProgressSpeechGapMs = 1000;

  WindowHost& window_;
  Clock& clock_;
  UpdateType heardDevice_ = NODEVICE;
  bool heardConnected_ = false;
  int spokenTenth_ = 0;
  std::optional<uint32_t> progressSpokenAt_;
};
