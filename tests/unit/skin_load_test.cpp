// The skin load on the fake backend: picture sets and their fall-backs, the
// window's size from the background, and each control built from its entry.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/diagnostic_log.h"
#include "device/device_watch.h"
#include "dialog_harness.h"
#include "dialog_probe.h"
#include "fake_skin.h"
#include "log_messages.h"
#include "mainwnd/nuvex_dlg.h"
#include "pictures.h"
#include "platform/fake/platform.h"
#include "skin/picture_set.h"

namespace {

const WString kModule = u"C:\\Updater\\";
const WString kSkins = u"C:\\Updater\\skins\\";

// A one-pixel picture whose blue value names it, opaque.
Picture Tagged(uint8_t tag, int width = 1, int height = 1) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = picture.Row(y) + x * 4;
      pixel[0] = tag;
      pixel[3] = 255;
    }
  return picture;
}

int Tag(const Picture& picture) { return picture.IsEmpty() ? -1 : picture.Data()[0]; }

// Values naming the fake skin's module folder, set before a dialog is made with them.
struct FakeModuleValues {
  FakeModuleValues() { values.moduleDirectory = fake_skin::kModule; }
  ProcessValues values;
};

// The fake skin's main page as start-up shows it: the skin loaded, the page's
// controls shown and one frame painted.
struct ShownMainPage : FakeModuleValues {
  explicit ShownMainPage(FakePlatform& fake)
      : log(fake.clock, fake.files, fake.codepage),
        devices(fake.platform, values.moduleDirectory, log),
        dialog(fake.platform, values, log, devices, [] {}) {
    dialog.LoadSkin();
    dialog.ShowPageControls();
    dialog.OnPaint(frame, Rect{0, 0, 599, 399}, DeviceScale{});
  }
  DiagnosticLog log;
  DeviceWatch devices;
  CNuvexDlg dialog;
  Picture frame{599, 399};
};

class SkinLoad : public ::testing::Test {
 protected:
  void AddPicture(const WString& file, uint8_t tag, int width = 1, int height = 1) {
    fake_.files.AddFile(kSkins + file, "png");
    fake_.images.AddPicture(kSkins + file, Tagged(tag, width, height));
  }

  FakePlatform fake_;
};

TEST_F(SkinLoad, PictureSetFallsBackToTheNormalPicture) {
  const WString longName = WString(240, u'n');
  const struct {
    const char* what;
    std::vector<std::pair<WString, uint8_t>> files;
    WString name;
    bool single;
    int normal, over, down, disable;
  } cases[] = {
      {"all present",
       {{u"b_normal.png", 1}, {u"b_over.png", 2}, {u"b_down.png", 3}, {u"b_disable.png", 4}},
       u"b",
       false,
       1,
       2,
       3,
       4},
      {"single-picture flag reads only the normal file",
       {{u"b_normal.png", 1}, {u"b_over.png", 2}, {u"b_down.png", 3}, {u"b_disable.png", 4}},
       u"b",
       true,
       1,
       1,
       1,
       1},
      {"over missing, down present", {{u"b_normal.png", 1}, {u"b_down.png", 3}}, u"b", false, 1, 1, 3, 1},
      {"normal missing", {{u"b_over.png", 2}}, u"b", false, -1, 2, -1, -1},
      {"a path past 259 characters counts as missing",
       {{longName + u"_normal.png", 1}, {longName + u"_over.png", 2}},
       longName,
       false,
       1,
       1,
       1,
       1},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    SkinFile skinFile(fake.files, fake.codepage);
    WString module = kModule, font;
    SkinPainter painter(fake.text, fake.images, skinFile, module, u'\\', font, [] { return WString(); });
    for (const auto& [file, tag] : c.files) {
      fake.files.AddFile(kSkins + file, "png");
      fake.images.AddPicture(kSkins + file, Tagged(tag));
    }
    PictureCache cache;
    PictureSize size;
    const PictureSet set = LoadPictureSet(painter, fake.files, kSkins, c.name, c.single, cache, &size);
    EXPECT_EQ(Tag(set.normal), c.normal) << c.what;
    EXPECT_EQ(Tag(set.over), c.over) << c.what;
    EXPECT_EQ(Tag(set.down), c.down) << c.what;
    EXPECT_EQ(Tag(set.disable), c.disable) << c.what;
    EXPECT_EQ(size.width, c.normal < 0 ? 0 : 1) << c.what;
    for (const WString& request : fake.images.PictureRequests())
      EXPECT_EQ(request.find(u"_mask"), WString::npos) << c.what;
  }
}

// The skin's controls are read where each page shows them, the pages walked as
// an owner walks them with a dongle plugged in.
class SkinLoadWalked : public DialogHarness {
 protected:
  const WString kHarnessSkins = WString(kModuleDirectory) + u"skins\\";

  void AddPicture(const WString& file, uint8_t tag, int width = 1, int height = 1) {
    fake_.files.AddFile(kHarnessSkins + file, "png");
    fake_.images.AddPicture(kHarnessSkins + file, Tagged(tag, width, height));
  }
};

TEST_F(SkinLoadWalked, WindowControlsAndFontComeFromTheSkin) {
  fake_.files.AddFile(kHarnessSkins + u"skin.ini",
                      "[MAINSCREENNEW]\r\nMain=bg.png\r\n"
                      "[MAIN]\r\n1=btnPng_min,500,8,32,32, ,FALSE\r\n2=btnPng_close,540,8,32,32, ,FALSE\r\n"
                      "3=button,400,300,140,40,Next,FALSE\r\n7=file,100,250,300,40,Choose,FALSE\r\n"
                      "8=bar,100,260,301,20,,FALSE\r\n");
  AddPicture(u"bg.png", 9, 600, 400);
  AddPicture(u"btnPng_normal.png", 10, 32, 32);
  AddPicture(u"close_normal.png", 11, 20, 16);
  AddPicture(u"bar_bar_normal.png", 12, 20, 20);
  burners_.Queue({100, std::string("Done\r\n")});
  const WString firmware = u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef";
  const auto& requests = fake_.images.PictureRequests();
  const auto asked = [&](const WString& file) {
    return std::find(requests.begin(), requests.end(), kHarnessSkins + file) != requests.end();
  };
  RunDialog([&](CNuvexDlg& dialog) {
    // A 600 x 400 background gives a window one pixel smaller each way.
    EXPECT_EQ(fake_.window.ClientRect(), (Rect{0, 0, 599, 399}));
    EXPECT_EQ(values_.skinFontName, u"Segoe UI");  // no FONTTTF in this skin
    EXPECT_EQ(probe::PlaceOf(dialog, DialogControl::kClose), (Rect{540, 8, 572, 40}));
    EXPECT_EQ(probe::CaptionOf(dialog, DialogControl::kNext), u"Next");
    EXPECT_FALSE(probe::IsEnabled(dialog, DialogControl::kNext));
    EXPECT_TRUE(asked(u"btnPng_normal.png"));
    EXPECT_TRUE(asked(u"close_normal.png"));  // the icon named after the first underscore
    EXPECT_TRUE(asked(u"min_normal.png"));
    EXPECT_FALSE(asked(u"btnPng_close_normal.png"));
    EXPECT_EQ(fake_.images.BackgroundRequests(), std::vector<WString>{kHarnessSkins + u"bg.png"});
    // The main page shows no progress bar: its pictures wait until another page shows.
    EXPECT_FALSE(asked(u"bar_bar_normal.png"));
    FakeUsbBus::Attach(0x3A61, 0x000E);
    DeviceNotice();
    ASSERT_TRUE(AdvanceUntil([&] { return probe::IsEnabled(dialog, DialogControl::kNext); }, 5000));
    OpenUpdatePageWithFile(firmware);
    EXPECT_TRUE(asked(u"bar_bar_normal.png"));  // the slider's thumb set
    EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kFile));
    probe::Press(dialog, DialogControl::kUpdate);
    ASSERT_EQ(dialog.Page(), PGUPDATING);
    EXPECT_EQ(probe::PlaceOf(dialog, DialogControl::kProgress), (Rect{100, 260, 401, 280}));
    const std::optional<probe::Progress> progress = probe::ProgressOf(dialog);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->maximum, 100);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 20000));
    // A missing entry builds an empty control at the origin.
    EXPECT_EQ(probe::PlaceOf(dialog, DialogControl::kDone), (Rect{0, 0, 0, 0}));
  });
}

// Without a skin file or its background the window keeps the template's size, so
// it can be seen, moved and closed, and one log line names what could not be read.
TEST_F(SkinLoad, MissingSkinKeepsTheTemplateSizeAndNamesWhatWasNotRead) {
  const struct {
    const char* what;
    const char* skinFile;  // nullptr: none
    bool background;
    std::string unread;
  } cases[] = {
      {"no skin file", nullptr, false, "C:\\Updater\\skins\\skin.ini"},
      {"no background picture", "[MAINSCREENNEW]\r\nMain=bg.png\r\n", false, "C:\\Updater\\skins\\bg.png"},
      {"no background entry", "[MAIN]\r\n", true, "C:\\Updater\\skins\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform fake;
    fake.files.AddDirectory(kSkins);
    if (c.skinFile != nullptr) fake.files.AddFile(kSkins + u"skin.ini", c.skinFile);
    if (c.background) {
      fake.files.AddFile(kSkins + u"bg.png", "png");
      fake.images.AddPicture(kSkins + u"bg.png", Tagged(9, 600, 400));
    }
    ProcessValues values;
    values.moduleDirectory = kModule;
    DiagnosticLog log(fake.clock, fake.files, fake.codepage);
    DeviceWatch devices(fake.platform, values.moduleDirectory, log);
    CNuvexDlg dialog(fake.platform, values, log, devices, [] {});
    fake.window.SetModalScript([&](FakeWindowHost& window, WindowEvents&) {
      EXPECT_EQ(window.ClientRect(), (Rect{0, 0, 483, 328}));
      // The controls are built all the same: the slider has its range, read
      // where it shows, on the page of an update.
      values.currentUpdateType = DevDongle;
      dialog.BeginUpdate();
      const std::optional<probe::Progress> progress = probe::ProgressOf(dialog);
      ASSERT_TRUE(progress);
      EXPECT_EQ(progress->maximum, 100);
    });
    dialog.DoModal();
    ASSERT_TRUE(fake.window.DrainAfterWorkerPosts(static_cast<int>(devices.PollsStarted())));
    EXPECT_TRUE(fake.window.Messages().empty());
    const std::string content = fake.files.Content(u"C:\\LOG\\Corvane HT40Q Xbox Headset Updater_Config.log");
    const std::string line = "LoadSkin: cannot read " + c.unread + "\r\n";
    const size_t at = content.find(line);
    ASSERT_NE(at, std::string::npos) << content;
    EXPECT_EQ(content.find("LoadSkin", at + 1), std::string::npos) << content;
  }
}

// A skin picture that is there but cannot be read (a pipe, a cut or broken
// file) is left out as a missing one is, and named once in the log, however
// often it is drawn.
TEST_F(SkinLoad, PicturesThatCannotBeReadAreNamedOnce) {
  fake_skin::AddPictures(fake_);
  fake_.files.AddFile(fake_skin::kSkins + u"skin.ini", fake_skin::kIni);
  for (const char16_t* name : {u"close_over.png", u"logo.png"})
    fake_.images.AddPicture(fake_skin::kSkins + name, Picture());
  ProcessValues values;
  values.moduleDirectory = fake_skin::kModule;
  DiagnosticLog log(fake_.clock, fake_.files, fake_.codepage);
  DeviceWatch devices(fake_.platform, values.moduleDirectory, log);
  CNuvexDlg dialog(fake_.platform, values, log, devices, [] {});
  dialog.LoadSkin();
  for (int paint = 0; paint < 2; ++paint) {
    Picture frame(599, 399);
    dialog.OnPaint(frame, Rect{0, 0, 599, 399}, DeviceScale{});
    fake_.window.DrainPosted();
  }
  const std::string skins = Utf16ToUtf8(fake_skin::kSkins);
  std::vector<std::string> named;
  for (const std::string& message : LogMessages(fake_.files))
    if (message.rfind("Skin: ", 0) == 0) named.push_back(message);
  // The close button's over picture is first decoded right after the first frame.
  EXPECT_EQ(named, (std::vector<std::string>{"Skin: cannot read " + skins + "logo.png",
                                             "Skin: cannot read " + skins + "close_over.png"}));
}

// A paint hands the text engine its page texts together, in page order, up to
// the logo, which covers the texts before it; a blank caption is not handed over.
TEST_F(SkinLoad, APaintHandsOverItsTextsTogether) {
  fake_skin::AddPictures(fake_);
  fake_.files.AddFile(fake_skin::kSkins + u"skin.ini", fake_skin::kIni);
  const ShownMainPage shown(fake_);
  std::vector<std::string> texts;
  for (const auto& drawn : fake_.text.DrawnTexts()) texts.push_back(Utf16ToUtf8(drawn.text));
  // The title and the (missing) footer, then the main page's texts, then Next's caption.
  EXPECT_EQ(texts, (std::vector<std::string>{"Updater", "", "Welcome!", "", "", "", "", "", "Next"}));
  EXPECT_EQ(fake_.text.Batches(), 3);
}

// Start-up decodes only what the first frame shows: the background, the logo,
// and one state picture of each button it draws (the window buttons' face and
// icon, the disabled Next). The main page buttons' other states follow right
// after that frame, each file once; the other pages' pictures wait for them.
TEST_F(SkinLoad, TheFirstFrameDecodesOnlyWhatItShows) {
  fake_skin::AddPictures(fake_);
  fake_.files.AddFile(fake_skin::kSkins + u"skin.ini", fake_skin::kIni);
  Picture disabled(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) disabled.Row(y)[x * 4 + 1] = disabled.Row(y)[x * 4 + 3] = 255;
  fake_.images.AddPicture(fake_skin::kSkins + u"button_disable.png", disabled);
  ShownMainPage shown(fake_);
  CNuvexDlg& dialog = shown.dialog;
  const Picture& frame = shown.frame;
  const auto decoded = [&] {
    std::vector<std::string> names;
    for (const WString& path : fake_.images.PictureRequests())
      names.push_back(Utf16ToUtf8(path.substr(fake_skin::kSkins.size())));
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(decoded(), (std::vector<std::string>{"btnPng_normal.png", "button_disable.png", "close_normal.png",
                                                 "logo.png", "min_normal.png"}));
  const Rect next = probe::PlaceOf(dialog, DialogControl::kNext).value();
  EXPECT_EQ(At(frame, next.left + 4, next.top + 4), (Pixel{0, 255, 0, 255}));

  ASSERT_EQ(fake_.window.DrainPosted(), 1);
  EXPECT_EQ(decoded(),
            (std::vector<std::string>{"btnPng_disable.png", "btnPng_down.png", "btnPng_normal.png", "btnPng_over.png",
                                      "button_disable.png", "button_down.png", "button_normal.png", "button_over.png",
                                      "close_down.png", "close_normal.png", "close_over.png", "logo.png",
                                      "min_down.png", "min_normal.png", "min_over.png"}));
  Picture again(599, 399);
  dialog.OnPaint(again, Rect{0, 0, 599, 399}, DeviceScale{});
  EXPECT_EQ(At(again, next.left + 4, next.top + 4), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(fake_.window.DrainPosted(), 0);
}

// The program alone, without its skins folder (copied out of its folder, or
// started inside its zip), tells the owner so and how to get the folder back the
// way the program came, and ends, instead of showing an empty black window; the
// log line stays.
TEST(SkinsFolderMissing, TheOwnerIsToldHowToGetItBackAndTheProgramEnds) {
  const struct {
    ProgramDelivery delivery;
    WString advice;
  } cases[] = {
      {ProgramDelivery::kZip, u"Extract the whole zip file first, then start the program from the extracted folder."},
      {ProgramDelivery::kPackage, u"Reinstall the ht40q-updater package."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.advice));
    FakePlatform fake;
    fake.files.SetDelivery(c.delivery);
    ProcessValues values;
    values.moduleDirectory = kModule;
    fake.files.AddDirectory(kModule);
    DiagnosticLog log(fake.clock, fake.files, fake.codepage);
    DeviceWatch devices(fake.platform, values.moduleDirectory, log);
    CNuvexDlg dialog(fake.platform, values, log, devices, [] {});
    dialog.DoModal();
    ASSERT_TRUE(fake.window.DrainAfterWorkerPosts(static_cast<int>(devices.PollsStarted())));
    ASSERT_EQ(fake.window.Messages().size(), 1u);
    EXPECT_EQ(fake.window.Messages()[0].caption, u"Corvane HT40Q Updater");
    EXPECT_EQ(fake.window.Messages()[0].text, u"The skins folder beside the program is missing.\n\n" + c.advice);
    EXPECT_EQ(fake.window.Messages()[0].icon, MessageIcon::kError);
    const std::vector<std::string>& calls = fake.window.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EndModal"), calls.end());
    const std::vector<std::string> messages = LogMessages(fake.files);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "LoadSkin: cannot read C:\\Updater\\skins\\skin.ini"),
              messages.end());
  }
}

}  // namespace
