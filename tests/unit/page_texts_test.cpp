// What the page painter writes on each page: which skin entries, in which
// order, in which size, alignment and colour, and with which values in place of
// the entries' own texts. The skin gives every entry a rectangle of its own and
// its key as its text, so each drawn text tells which entry it came from.
#include <string>
#include <vector>

#include "dialog_harness.h"
#include "dialog_probe.h"

namespace {

constexpr int kDongleVid = 0x3A61, kDonglePid = 0x000E;
constexpr int kHeadsetVid = 0x3A61, kHeadsetPid = 0x000D;
const WString kDongleFile = u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef";
const WString kHeadsetFile = u"C:\\Firmware\\HT40Q_6202_V2.1.0_20200101.ff";

// A key's position in this list fixes its rectangle. The constructor writes the skin from it and
// Painted looks the rectangles up in it again, so entries can be added or moved without touching
// either.
const char* const kTextKeys[] = {
    "TITILE",           "BOTTOM",           "PGMAIN_TEXT1",        "PGMAIN_TEXT2",          "PGMAIN_TEXT3",
    "PGMAIN_TEXT4",     "PGMAIN_TEXT5",     "PGMAIN_TEXT6",        "PGUPDATE_DONGLE",       "PGUPDATE_HEADSET",
    "PGUPDATE_TEXT",    "PGUPDATE_VER",     "PGUPDATE_CONNECTED",  "PGUPDATE_DISCONNECTED", "PGUPDATING_UPDATING",
    "PGUPDATING_TEXT1", "PGUPDATING_TEXT2", "PGUPDATING_SCHEDILE", "PGSUCCESS_SUCCESS",     "PGSUCCESS_TEXT1",
    "PGSUCCESS_TEXT2",  "PGSUCCESS_TEXT3",  "PGSUCCESS_TEXT4",     "PGSUCCESS_VER"};

// Entry i lies at (10 i, 0), 10 x 10.
Rect EntryRect(size_t index) { return {static_cast<int>(10 * index), 0, static_cast<int>(10 * index + 10), 10}; }

// One drawn text in the form the tests compare. key names the entry whose rectangle was used and
// text is what was written there; they differ where a value replaces the entry's own text, as with
// key PGUPDATE_VER and text v1.0.2.
struct Text {
  std::string key;
  std::string text;
  float size;
  TextAlign align;
  uint32_t colour;
  bool operator==(const Text& other) const {
    return key == other.key && text == other.text && size == other.size && align == other.align &&
           colour == other.colour;
  }
};

// Lets a failed comparison print readable texts. The stream is set back to decimal because
// std::hex would otherwise stay on for the numbers that follow.
std::ostream& operator<<(std::ostream& out, const Text& t) {
  return out << "{" << t.key << ", \"" << t.text << "\", " << t.size << ", " << static_cast<int>(t.align) << ", 0x"
             << std::hex << t.colour << std::dec << "}";
}

constexpr uint32_t kWhite = 0xFFFFFF, kGrey = 0x999999;
constexpr TextAlign kNear = TextAlign::kNear, kCenter = TextAlign::kCenter, kFar = TextAlign::kFar;

// A text drawn from its own entry: the key is the text.
Text Own(const std::string& key, float size, TextAlign align = kNear, uint32_t colour = kWhite) {
  return {key, key, size, align, colour};
}

// Title and footer come before the page's own texts on each of the pages, so the expected lists
// start with them.
std::vector<Text> WithFrame(std::vector<Text> page) {
  page.insert(page.begin(), {Own("TITILE", 16), Own("BOTTOM", 12, kNear, kGrey)});
  return page;
}

class PageTexts : public DialogHarness {
 protected:
  // Writes one skin line per key. Index 2, for example, gives
  // PGMAIN_TEXT1=t,20,0,10,10,PGMAIN_TEXT1,0. The file has to be in place before RunDialog creates
  // the dialog that reads it.
  PageTexts() {
    std::string skin = "[TEXT]\r\n";
    for (size_t i = 0; i < std::size(kTextKeys); ++i) {
      const Rect r = EntryRect(i);
      skin += std::string(kTextKeys[i]) + "=t," + std::to_string(r.left) + "," + std::to_string(r.top) + ",10,10," +
              kTextKeys[i] + ",0\r\n";
    }
    fake_.files.AddDirectory(WString(kModuleDirectory) + u"skins");
    fake_.files.AddFile(WString(kModuleDirectory) + u"skins\\skin.ini", skin);
  }

  // The texts one paint of the whole page draws, each named by the entry whose rectangle it fills.
  std::vector<Text> Painted(CNuvexDlg& dialog) {
    // The fake collects texts over all paints, so it is emptied to leave those of this one.
    fake_.text.DrawnTexts().clear();
    Picture canvas(600, 400);
    dialog.PaintPage(canvas);
    std::vector<Text> texts;
    for (const auto& drawn : fake_.text.DrawnTexts()) {
      // A layout that matches no entry keeps the question mark, so a misplaced text fails the
      // comparison and shows up in its output. The list keeps the drawing order, which makes the
      // comparison check that too.
      std::string key = "?";
      for (size_t i = 0; i < std::size(kTextKeys); ++i)
        if (drawn.layout == EntryRect(i)) key = kTextKeys[i];
      texts.push_back(
          {key, Utf16ToUtf8(drawn.text), drawn.style.emSizePixels, drawn.style.align, drawn.style.colorRef});
    }
    return texts;
  }
};

TEST_F(PageTexts, EachPageDrawsItsEntriesInOrderWithTheirValues) {
  const std::vector<Text> mainPage =
      WithFrame({Own("PGMAIN_TEXT1", 25), Own("PGMAIN_TEXT2", 25), Own("PGMAIN_TEXT3", 25), Own("PGMAIN_TEXT4", 25),
                 Own("PGMAIN_TEXT5", 25), Own("PGMAIN_TEXT6", 25)});
  const auto updatePage = [](const char* device, const char* connection, const std::string& version) {
    return WithFrame({Own(device, 51),
                      Own(connection, 22, kFar),
                      Own("PGUPDATE_TEXT", 22),
                      {"PGUPDATE_VER", version, 22, kNear, kWhite}});
  };
  const auto updatingPage = [](const std::string& percentage) {
    return WithFrame({Own("PGUPDATING_UPDATING", 51),
                      Own("PGUPDATING_TEXT1", 22),
                      Own("PGUPDATING_TEXT2", 22),
                      {"PGUPDATING_SCHEDILE", percentage, 22, kCenter, kWhite}});
  };
  const auto successPage = [](const std::string& version) {
    return WithFrame({Own("PGSUCCESS_SUCCESS", 51),
                      Own("PGSUCCESS_TEXT1", 22),
                      Own("PGSUCCESS_TEXT2", 22),
                      Own("PGSUCCESS_TEXT3", 22),
                      Own("PGSUCCESS_TEXT4", 22),
                      {"PGSUCCESS_VER", version, 22, kCenter, kWhite}});
  };

  const struct {
    const char* what;
    int vid, pid;
    WString file;
    const char* device;
    std::string version;
    std::string fileVersion;
  } cases[] = {
      {"dongle", kDongleVid, kDonglePid, kDongleFile, "PGUPDATE_DONGLE", "v1.0.2", "V1.0.5"},
      {"headset", kHeadsetVid, kHeadsetPid, kHeadsetFile, "PGUPDATE_HEADSET", "v2.0.9", "V2.1.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeUsbBus::Clear();
    burners_.Queue({30000, std::string("Done\r\n")});
    RunDialog([&](CNuvexDlg& dialog) {
      EXPECT_EQ(Painted(dialog), mainPage) << "main page, nothing attached";
      FakeUsbBus::Attach(c.vid, c.pid);
      DeviceNotice();
      ASSERT_TRUE(AdvanceUntil([&] { return probe::IsEnabled(dialog, DialogControl::kNext); }, 5000));
      EXPECT_EQ(Painted(dialog), mainPage) << "main page, device attached";

      OpenUpdatePageWithFile(c.file);
      ASSERT_EQ(dialog.Page(), PGUPDATE);
      values_.deviceVersion = Utf8ToUtf16(c.version);
      EXPECT_EQ(Painted(dialog), updatePage(c.device, "PGUPDATE_CONNECTED", c.version)) << "connected";
      // The connection is asked at every paint.
      FakeUsbBus::Detach(c.vid, c.pid);
      EXPECT_EQ(Painted(dialog), updatePage(c.device, "PGUPDATE_DISCONNECTED", c.version)) << "unplugged";
      FakeUsbBus::Attach(c.vid, c.pid);

      probe::Press(dialog, DialogControl::kUpdate);
      ASSERT_EQ(dialog.Page(), PGUPDATING);
      ASSERT_TRUE(AdvanceUntil([&] { return dialog.UpdateProgress() == 3; }, 10000));
      EXPECT_EQ(Painted(dialog), updatingPage("3%"));
      ASSERT_TRUE(AdvanceUntil([&] { return dialog.UpdateProgress() == 57; }, 200000));
      EXPECT_EQ(Painted(dialog), updatingPage("57%"));

      ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 60000));
      EXPECT_EQ(Painted(dialog), successPage(c.fileVersion));

      probe::Press(dialog, DialogControl::kDone);
      EXPECT_EQ(Painted(dialog), mainPage) << "back on the main page";
    });
  }
}

}  // namespace
