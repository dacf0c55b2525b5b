// Skins with extreme numbers: every page still paints, and every rectangle that
// reaches the drawing is held where its arithmetic cannot overflow. Run under
// AddressSanitizer and UndefinedBehaviorSanitizer, this is where an overflow shows.
#include <gtest/gtest.h>

#include "../linux/dialog_pages.h"
#include "base/diagnostic_log.h"
#include "fake_skin.h"
#include "skin/skin_entries.h"

namespace {

bool Bounded(const Rect& rect) {
  for (int coordinate : {rect.left, rect.top, rect.right, rect.bottom})
    if (coordinate < -kSkinCoordinateLimit || coordinate > kSkinCoordinateLimit) return false;
  return true;
}

TEST(SkinExtremes, EveryPagePaintsWithAnyNumbers) {
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"LOGO", "logo,-2147483648,10,-20,28,logo.png,0"},
      {"LOGO", "logo,2147483647,-2147483648,2147483647,2147483647,logo.png,0"},
      {"DONGLE", "device,-7,-7,2147483647,2147483647,dongle.png,0"},
      {"3", "button,-2000000000,-2000000000,-294967296,-294967296,Next,FALSE"},
      {"3", "button,2147483647,2147483647,2147483647,2147483647,Next,FALSE"},
      {"7", "filebtn,-2147483648,-2147483648,-1,-1,Choose,FALSE"},
      {"8", "progress,-2147483648,0,2147483647,20,,FALSE"},
      {"1", "btnPng_min,0,0,2147483647,2147483647, ,FALSE"},
      {"TITILE", "title,0,0,3000000,30,Wide,0"},
      {"PGMAIN_TEXT1", "main,2147483647,2147483647,2147483647,2147483647,Far,0"},
      {"PGUPDATING_SCHEDILE", "percent,-2147483648,-2147483648,-2147483648,-2147483648,0%,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    FakePlatform fake;
    fake_skin::AddPictures(fake);
    fake.files.AddFile(fake_skin::kSkins + u"skin.ini", fake_skin::IniWith(c.key, c.value));
    const auto pages = dialog_pages::RenderPages(fake.files, fake.codepage, fake.text, fake.images, fake_skin::kModule);
    ASSERT_EQ(pages.size(), 4u);
    for (const auto& page : pages) EXPECT_EQ(page.picture.Width(), 599) << page.name;
    ASSERT_FALSE(fake.text.DrawnTexts().empty());
    for (const auto& drawn : fake.text.DrawnTexts()) EXPECT_TRUE(Bounded(drawn.layout)) << Utf16ToUtf8(drawn.text);
  }
}

// Pictures the size of a skin rectangle are bounded: a larger control takes no
// pictures and no paint buffer, and one log line names it.
TEST(SkinExtremes, ControlTooLargeForItsPicturesIsLoggedAndNotDrawn) {
  FakePlatform fake;
  fake_skin::AddPictures(fake);
  fake.files.AddFile(fake_skin::kSkins + u"skin.ini", fake_skin::IniWith("2", "btnPng_close,0,0,8000,8000, ,FALSE"));
  ProcessValues values;
  values.moduleDirectory = fake_skin::kModule;
  DiagnosticLog log(fake.clock, fake.files, fake.codepage);
  DeviceWatch devices(fake.platform, values.moduleDirectory, log);
  CNuvexDlg dialog(fake.platform, values, log, devices, [] {});
  dialog.LoadSkin();
  Picture frame(599, 399);
  dialog.OnPaint(frame, Rect{0, 0, 599, 399}, DeviceScale{});

  const std::string content = fake.files.Content(u"C:\\LOG\\Corvane HT40Q Xbox Headset Updater_Config.log");
  const std::string line = "LoadSkin: MAIN 2 (8000x8000) is too large for its pictures and is not drawn\r\n";
  const size_t at = content.find(line);
  ASSERT_NE(at, std::string::npos) << content;
  EXPECT_EQ(content.find(line, at + 1), std::string::npos);
  // The close button covers the window's top-left corner, where only the background shows.
  EXPECT_EQ(frame.Row(0)[3], 255);
  EXPECT_EQ(frame.Row(0)[0], 0);
}

}  // namespace
