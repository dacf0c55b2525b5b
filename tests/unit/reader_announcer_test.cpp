// What the reader announcer lets through: each device change once, each tenth
// of the progress once and no sooner than a second after the last.
#include "mainwnd/reader_announcer.h"

#include <gtest/gtest.h>

#include "platform/fake/platform.h"

namespace {

class Announcer : public ::testing::Test {
 protected:
  std::vector<std::string> Said() {
    std::vector<std::string> said;
    for (const WString& text : fake_.window.Announcements()) said.push_back(Utf16ToUtf8(text));
    return said;
  }

  FakePlatform fake_;
  ReaderAnnouncer announcer_{fake_.window, fake_.clock};
};

TEST_F(Announcer, ADeviceChangeIsNewsOnceUntilThePagesStartOver) {
  const struct {
    const char* step;
    UpdateType device;
    bool connected;
    bool news;
  } steps[] = {
      {"nothing found", NODEVICE, false, false},   {"dongle found", DevDongle, true, true},
      {"the same again", DevDongle, true, false},  {"unplugged", DevDongle, false, true},
      {"headset instead", DevHeadset, true, true},
  };
  for (const auto& s : steps) EXPECT_EQ(announcer_.IsNews(s.device, s.connected), s.news) << s.step;
  EXPECT_EQ(announcer_.HeardDevice(), DevHeadset);

  // The update page told its device's state: that state is no news.
  announcer_.UpdatePageSaid(DevDongle, true);
  EXPECT_FALSE(announcer_.IsNews(DevDongle, true));
  // The main page starts over: the same device found again is told anew.
  announcer_.MainPageSaid();
  EXPECT_EQ(announcer_.HeardDevice(), NODEVICE);
  EXPECT_TRUE(announcer_.IsNews(DevDongle, true));
}

TEST_F(Announcer, EachTenthIsSpokenOnceAndNoFasterThanASecond) {
  fake_.clock.SetTick(5000);
  announcer_.UpdatingPageSaid();
  const struct {
    uint32_t afterMs;
    int progress;
  } steps[] = {
      {0, 5},       // no tenth yet
      {0, 10},      // "10%"
      {500, 19},    // the same tenth
      {500, 20},    // a second after the last: "20%"
      {300, 30},    // too soon: left out
      {300, 40},    // still too soon
      {400, 41},    // a second on: says where the progress is, "40%"
      {2000, 41},   // nothing new
      {1000, 130},  // past the end counts as the whole: "100%"
  };
  for (const auto& s : steps) {
    fake_.clock.Advance(s.afterMs);
    announcer_.SayProgress(s.progress);
  }
  EXPECT_EQ(Said(), (std::vector<std::string>{"10%", "20%", "40%", "100%"}));

  // A new update starts from nothing said.
  announcer_.UpdatingPageSaid();
  fake_.clock.Advance(10);
  announcer_.SayProgress(10);
  EXPECT_EQ(Said().back(), "10%");
}

TEST_F(Announcer, LinesAreSpokenAsOneText) {
  announcer_.Say({u"Update Fail", u"", u"The burner reported an error"});
  EXPECT_EQ(Said(), (std::vector<std::string>{"Update Fail. The burner reported an error."}));
}

}  // namespace
