// What readers are told wherever the focus is, and what they have been told:
// each page as it shows, each device change the owner can see once, each tenth
// of the progress once and no faster than it can be said, and a failure's
// message before its box.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/update_type.h"
#include "mainwnd/page_texts.h"
#include "platform/clock.h"
#include "platform/window_host.h"
#include "skin/skin_drawing.h"
#include "skin/skin_file.h"

class ReaderAnnouncer {
 public:
  // The texts are the skin's, as the pages draw them.
  ReaderAnnouncer(WindowHost& window, Clock& clock, const SkinFile& skinFile, const SkinPainter& painter)
      : window_(window), clock_(clock), skinFile_(skinFile), painter_(painter) {}

  // Speaks the page's heading and texts. The update page tells its device's
  // state with them; the main page starts over, so the device the next poll
  // finds is told anew; the updating page starts the progress at nothing said.
  // While no reader listens, nothing is composed or said; what was heard is
  // kept all the same.
  void SayPage(const PageState& page);

  // Speaks the device the owner sees on the main or the update page, once per
  // change: on the main page the one a poll has found (or the one last told, now
  // gone), on the update page the page's own, plugged or not. `dongle` and
  // `headset` are the presence library's answers just given.
  void SayDeviceChange(PageId page, UpdateType pageDevice, const WString& version, bool dongle, bool headset);

  // Speaks the progress when it reaches a tenth not yet spoken. Tenths that come
  // faster than a reader can say them (the last ones of a dongle's update come
  // within a second) would hold back the result behind them: they are left out,
  // and the next one says where the progress is.
  void SayProgress(int progress);

  // Speaks a message box's text, its lines as sentences.
  void SayMessage(const WString& message);

 private:
  static constexpr uint32_t kProgressSpeechGapMs = 1000;

  WString SkinText(const char16_t* key, const WString& replacement = WString()) const;
  void Say(const std::vector<WString>& lines);

  WindowHost& window_;
  Clock& clock_;
  const SkinFile& skinFile_;
  const SkinPainter& painter_;
  UpdateType heardDevice_ = NODEVICE;
  bool heardConnected_ = false;
  int spokenTenth_ = 0;
  std::optional<uint32_t> progressSpokenAt_;
};
