// When the controls' pictures are decoded: a shown main page button's state
// before the first frame and the rest after it, each picture once; a hidden
// one's not before it is shown; the other pages' controls when the main page is
// first left; the twins at twice the density at the first frame that wants them.
#include "mainwnd/control_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_skin.h"

namespace {

SkinControl Entry(const WString& pictureName) {
  SkinControl entry;
  entry.pictureName = pictureName;
  return entry;
}

class ControlPicturesTest : public ::testing::Test {
 protected:
  ControlPicturesTest() {
    fake_skin::AddPictures(fake_);
    for (const char16_t* twin : {u"button_normal@2x.png", u"filebtn_normal@2x.png", u"progress_normal@2x.png"}) {
      fake_.files.AddFile(fake_skin::kSkins + twin, "png");
      fake_.images.AddPicture(fake_skin::kSkins + twin, Picture(16, 16));
    }
    pictures_.Reset(fake_skin::kSkins);
    hidden_.ShowWindow(false);
    pictures_.AddButton(shown_, Entry(u"button"), PictureTime::kFirstFrame);
    pictures_.AddButton(hidden_, Entry(u"buttonalt"), PictureTime::kFirstFrame);
    pictures_.AddButton(otherPage_, Entry(u"filebtn"), PictureTime::kOtherPage);
    pictures_.AddSlider(slider_, Entry(u"progress"));
  }

  // How often each picture of `set` was decoded, in the order normal, over, down, disable.
  std::vector<long> Decoded(const std::u16string& set, const char16_t* suffix = u"") {
    std::vector<long> counts;
    const auto& requests = fake_.images.PictureRequests();
    for (const char16_t* state : {u"_normal", u"_over", u"_down", u"_disable"})
      counts.push_back(
          std::count(requests.begin(), requests.end(), fake_skin::kSkins + set + state + suffix + u".png"));
    return counts;
  }

  FakePlatform fake_;
  WString font_ = u"Segoe UI";
  SkinFile skinFile_{fake_.files, fake_.codepage};
  SkinPainter painter_{fake_.text, fake_.images, skinFile_, fake_skin::kModule, u'\\', font_, [] { return WString(); }};
  ControlPictures pictures_{painter_, fake_.files};
  CPngListBtn shown_, hidden_, otherPage_;
  CPngHSliderBar slider_;
};

using Counts = std::vector<long>;

TEST_F(ControlPicturesTest, TheMainPageGetsItsShownStatesFirstAndTheRestOnceAfter) {
  pictures_.LoadShown();
  pictures_.LoadShown();
  EXPECT_EQ(Decoded(u"button"), (Counts{1, 0, 0, 0}));
  EXPECT_EQ(Decoded(u"buttonalt"), (Counts{0, 0, 0, 0})) << "a hidden button is not shown by the frame";

  // A state the owner brings about (a disabled button) is decoded when shown.
  shown_.EnableWindow(false);
  pictures_.LoadShown();
  EXPECT_EQ(Decoded(u"button"), (Counts{1, 0, 0, 1}));

  pictures_.LoadUnshown();
  pictures_.LoadUnshown();
  EXPECT_EQ(Decoded(u"button"), (Counts{1, 1, 1, 1}));
  EXPECT_EQ(Decoded(u"buttonalt"), (Counts{1, 1, 1, 1}));
  // The other pages' controls wait until the main page is left.
  EXPECT_EQ(Decoded(u"filebtn"), (Counts{0, 0, 0, 0}));
  EXPECT_EQ(Decoded(u"progress"), (Counts{0, 0, 0, 0}));
}

TEST_F(ControlPicturesTest, TheOtherPagesAndTheTwinsAreDecodedOnce) {
  pictures_.LoadOtherPages();
  pictures_.LoadOtherPages();
  EXPECT_EQ(Decoded(u"filebtn"), (Counts{1, 1, 1, 1}));
  EXPECT_EQ(Decoded(u"progress"), (Counts{1, 1, 1, 1}));
  EXPECT_EQ(Decoded(u"progress_bar"), (Counts{1, 1, 1, 1}));
  // Leaving the main page first also brings its buttons' other states.
  EXPECT_EQ(Decoded(u"button"), (Counts{1, 1, 1, 1}));

  pictures_.LoadHiRes();
  pictures_.LoadHiRes();
  for (const char16_t* set : {u"button", u"filebtn", u"progress"}) {
    EXPECT_EQ(Decoded(set, u"@2x")[0], 1) << Utf16ToUtf8(set);
  }
}

TEST_F(ControlPicturesTest, AResetForgetsTheControlsAndTheirTurns) {
  pictures_.LoadOtherPages();
  pictures_.LoadHiRes();
  const Counts fileButton = Decoded(u"filebtn");
  const size_t requests = fake_.images.PictureRequests().size();
  pictures_.Reset(fake_skin::kSkins);
  pictures_.LoadOtherPages();
  pictures_.LoadHiRes();
  pictures_.LoadShown();
  pictures_.LoadUnshown();
  EXPECT_EQ(fake_.images.PictureRequests().size(), requests) << "a forgotten control is decoded no more";

  pictures_.AddButton(otherPage_, Entry(u"filebtn"), PictureTime::kOtherPage);
  pictures_.LoadOtherPages();
  Counts again = fileButton;
  for (long& count : again) ++count;
  EXPECT_EQ(Decoded(u"filebtn"), again) << "the next skin's controls have their turn again";
}

}  // namespace
