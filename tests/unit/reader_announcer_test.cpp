// What the reader announcer says, in the skin's words: a page's own texts (not
// the window's, not the percentage), each device change once, each tenth of the
// progress once and no sooner than a second after the last, a message's lines
// as sentences.
#include "mainwnd/reader_announcer.h"

#include <gtest/gtest.h>

#include "fake_skin.h"
#include "platform/fake/platform.h"

namespace {

std::string Ini() {
  std::string ini = fake_skin::kIni;
  const std::string extra =
      "BOTTOM=footer,20,366,560,28,Copyright,0\r\n"
      "PGUPDATE_DONGLE=heading,184,64,400,64,USB Dongle,0\r\n"
      "PGUPDATE_HEADSET=heading,184,64,400,64,Headset,0\r\n"
      "PGUPDATE_CONNECTED=state,2,158,142,28,Connected,0\r\n"
      "PGUPDATE_DISCONNECTED=state,2,158,142,28,Disconnected,0\r\n"
      "PGUPDATE_TEXT=text,184,134,400,30,Installed firmware:,0\r\n"
      "PGUPDATING_UPDATING=heading,184,64,400,64,Updating...,0\r\n"
      "PGSUCCESS_SUCCESS=heading,184,64,400,64,Complete,0\r\n";
  return ini.insert(ini.find("[TEXT]\r\n") + 8, extra);
}

PageState Page(PageId page, UpdateType device = NODEVICE, bool connected = false, const WString& version = WString(),
               int progress = 0, const WString& fileVersion = WString()) {
  return {page, device, connected, version, progress, fileVersion};
}

class Announcer : public ::testing::Test {
 protected:
  Announcer() {
    fake_skin::AddPictures(fake_);
    fake_.files.AddFile(fake_skin::kSkins + u"skin.ini", Ini());
    skinFile_.SetPath(fake_skin::kSkins + u"skin.ini");
  }

  // What was spoken since the last call.
  std::vector<std::string> Said() {
    std::vector<std::string> said;
    for (const WString& text : fake_.window.Announcements()) said.push_back(Utf16ToUtf8(text));
    fake_.window.Announcements().clear();
    return said;
  }

  FakePlatform fake_;
  SkinFile skinFile_{fake_.files, fake_.codepage};
  SkinPainter painter_{fake_.text, fake_.images, skinFile_, fake_skin::kModule, u'\\', font_, [] { return WString(); }};
  WString font_ = u"Segoe UI";
  ReaderAnnouncer announcer_{fake_.window, fake_.clock, skinFile_, painter_};
};

TEST_F(Announcer, APageIsToldByItsOwnTextsInTheSkinsWords) {
  const struct {
    PageState page;
    std::string said;
  } cases[] = {
      {Page(PGMAIN), "Welcome!"},
      {Page(PGUPDATE, DevDongle, true, u"v1.0.2"), "USB Dongle. Connected. Installed firmware: v1.0.2."},
      {Page(PGUPDATE, DevHeadset, false, u"v0.0.0.0"), "Headset. Disconnected. Installed firmware: v0.0.0.0."},
      // The percentage is left out: it is told as it changes.
      {Page(PGUPDATING, DevDongle, true, u"", 57), "Updating..."},
      // The new version alone would say nothing of what it is.
      {Page(PGSUCCESS, DevDongle, true, u"", 101, u"V1.0.5"), "Complete. Installed. Installed firmware: V1.0.5."},
  };
  for (const auto& c : cases) {
    announcer_.SayPage(c.page);
    EXPECT_EQ(Said(), std::vector<std::string>{c.said}) << c.page.page;
  }
}

TEST_F(Announcer, EachDeviceChangeTheOwnerCanSeeIsToldOnce) {
  const struct {
    const char* step;
    PageId page;
    UpdateType device;
    bool dongle, headset;
    const char* said;  // nullptr: nothing
  } steps[] = {
      {"nothing found", PGMAIN, NODEVICE, false, false, nullptr},
      {"a dongle found", PGMAIN, DevDongle, true, false, "USB Dongle. Connected. Installed firmware: v1.0.2."},
      {"the same poll again", PGMAIN, DevDongle, true, false, nullptr},
      {"the dongle gone: the last one told", PGMAIN, NODEVICE, false, false, "USB Dongle. Disconnected."},
      {"still gone", PGMAIN, NODEVICE, false, false, nullptr},
      {"a headset found", PGMAIN, DevHeadset, true, true, "Headset. Connected. Installed firmware: v1.0.2."},
      {"the updating page tells no device", PGUPDATING, DevHeadset, false, false, nullptr},
  };
  announcer_.SayPage(Page(PGMAIN));
  Said();
  for (const auto& s : steps) {
    announcer_.SayDeviceChange(s.page, s.device, u"v1.0.2", s.dongle, s.headset);
    const std::vector<std::string> expected =
        s.said == nullptr ? std::vector<std::string>{} : std::vector<std::string>{s.said};
    EXPECT_EQ(Said(), expected) << s.step;
  }

  // The update page has told its device's state: that state is no news; a
  // change of it is.
  announcer_.SayPage(Page(PGUPDATE, DevDongle, true, u"v1.0.2"));
  Said();
  announcer_.SayDeviceChange(PGUPDATE, DevDongle, u"v1.0.2", true, false);
  EXPECT_TRUE(Said().empty());
  announcer_.SayDeviceChange(PGUPDATE, DevDongle, u"v1.0.2", false, false);
  EXPECT_EQ(Said(), std::vector<std::string>{"USB Dongle. Disconnected."});
  // The main page starts over: the same device found again is told anew.
  announcer_.SayPage(Page(PGMAIN));
  Said();
  announcer_.SayDeviceChange(PGMAIN, DevDongle, u"v1.0.2", true, false);
  EXPECT_EQ(Said().size(), 1u);
}

TEST_F(Announcer, EachTenthIsSpokenOnceAndNoFasterThanASecond) {
  fake_.clock.SetTick(5000);
  announcer_.SayPage(Page(PGUPDATING));
  Said();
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
      {400, 41},    // a second on: where the progress is, "40%"
      {2000, 41},   // nothing new
      {1000, 130},  // past the end is the whole: "100%"
  };
  for (const auto& s : steps) {
    fake_.clock.Advance(s.afterMs);
    announcer_.SayProgress(s.progress);
  }
  EXPECT_EQ(Said(), (std::vector<std::string>{"10%", "20%", "40%", "100%"}));

  // The next update's page starts from nothing said.
  announcer_.SayPage(Page(PGUPDATING));
  Said();
  fake_.clock.Advance(10);
  announcer_.SayProgress(10);
  EXPECT_EQ(Said(), std::vector<std::string>{"10%"});
}

TEST_F(Announcer, AMessagesLinesAreSpokenAsSentences) {
  announcer_.SayMessage(u"Update Fail\n\nThe burner reported an error\nDetails: see the log");
  EXPECT_EQ(Said(), std::vector<std::string>{"Update Fail. The burner reported an error. Details: see the log."});
}

}  // namespace
