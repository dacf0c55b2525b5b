// The GDI+ and OLE picture decoders under Wine.
#include <windows.h>

#include <gtest/gtest.h>
#include <psapi.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/images.h"
#include "platform/win32/text.h"
#include "render_test_paths.h"
#include "skin/skin_drawing.h"
#include "skin/skin_file.h"

namespace {

// 2 x 1: (R50 G100 B200 A128), (R0 G255 B0 A255).
const std::string kAlphaPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\xf4\x22\x7f\x8a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x30\x4a\x39\xd1\xc0\xf0\x9f\xe1\x3f\x00\x0f\x81"
    "\x03\xdd\xf5\x37\x17\x27\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);
// 2 x 1 without alpha: (R50 G100 B200), (R10 G20 B30).
const std::string kOpaquePng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\x30\x4a\x39\xc1\x25\x22\x07\x00\x06\xab\x01\x9b"
    "\xea\x93\xfc\xc9\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    72);
// The same two pixels as an uncompressed TIFF, which OLE picture loading does not read.
const std::string kOpaqueTiff(
    "\x49\x49\x2a\x00\x08\x00\x00\x00\x09\x00\x00\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00\x01\x01\x03\x00\x01\x00"
    "\x00\x00\x01\x00\x00\x00\x02\x01\x03\x00\x03\x00\x00\x00\x7a\x00\x00\x00\x03\x01\x03\x00\x01\x00\x00\x00\x01\x00"
    "\x00\x00\x06\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00\x11\x01\x04\x00\x01\x00\x00\x00\x80\x00\x00\x00\x15\x01"
    "\x03\x00\x01\x00\x00\x00\x03\x00\x00\x00\x16\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x17\x01\x04\x00\x01\x00"
    "\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00\x08\x00\x08\x00\x08\x00\x32\x64\xc8\x0a\x14\x1e",
    134);

std::vector<uint8_t> Pixel(const Picture& picture, int x, int y) {
  const uint8_t* p = picture.Row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

class Win32Images : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gdiplus_.Startup()); }
  void TearDown() override { gdiplus_.Shutdown(); }

  Win32TextRenderer gdiplus_;
  Win32ImageDecoder decoder_;
  WinTempFolder folder_;
};

TEST_F(Win32Images, PngPictureIsStraightBgraWithItsAlpha) {
  folder_.Write("alpha.png", kAlphaPng);
  const Picture picture = decoder_.DecodePicture(folder_.File("alpha.png"));
  ASSERT_EQ(picture.Width(), 2);
  ASSERT_EQ(picture.Height(), 1);
  EXPECT_EQ(Pixel(picture, 0, 0), (std::vector<uint8_t>{200, 100, 50, 128}));
  EXPECT_EQ(Pixel(picture, 1, 0), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST_F(Win32Images, BackgroundFromOleOrFromGdiplusWhenOleRefuses) {
  folder_.Write("opaque.png", kOpaquePng);
  folder_.Write("opaque.tif", kOpaqueTiff);
  for (const char* name : {"opaque.png", "opaque.tif"}) {
    const Picture picture = decoder_.DecodeBackground(folder_.File(name));
    ASSERT_EQ(picture.Width(), 2) << name;
    ASSERT_EQ(picture.Height(), 1) << name;
    EXPECT_EQ(Pixel(picture, 0, 0), (std::vector<uint8_t>{200, 100, 50, 255})) << name;
    EXPECT_EQ(Pixel(picture, 1, 0), (std::vector<uint8_t>{30, 20, 10, 255})) << name;
  }
}

TEST_F(Win32Images, BrokenAndMissingFilesGiveAnEmptyPicture) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"truncated.png", kAlphaPng.substr(0, 40)},
      {"garbage.png", std::string(300, '\x5a')},
      {"text.bmp", "[TEXT]\r\nTITILE=t,1,2,3,4,x,0\r\n"},
      {"empty.png", ""},
  };
  for (const auto& c : cases) {
    folder_.Write(c.name, c.bytes);
    EXPECT_TRUE(decoder_.DecodePicture(folder_.File(c.name)).IsEmpty()) << c.name;
    EXPECT_TRUE(decoder_.DecodeBackground(folder_.File(c.name)).IsEmpty()) << c.name;
  }
  EXPECT_TRUE(decoder_.DecodePicture(folder_.File("absent.png")).IsEmpty());
  EXPECT_TRUE(decoder_.DecodeBackground(folder_.File("absent.png")).IsEmpty());
}

std::string ReadSourceFile(const std::string& relative) {
  // Drive Z: is the whole Unix file system under Wine.
  std::ifstream file("Z:" UPDATER_SOURCE_DIR "/" + relative, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// A picture cut off in its data decodes only in part (the decoders fill the
// rest with grey): it is refused by both decoders, and the whole file is not.
TEST_F(Win32Images, CutPicturesAreRefused) {
  for (const std::string source : {"skins/background.png", "tests/e2e/fixtures/noise.jpg"}) {
    const std::string whole = ReadSourceFile(source);
    ASSERT_GT(whole.size(), 3000u) << source;
    const std::string name = source.substr(source.rfind('/') + 1);
    folder_.Write("whole-" + name, whole);
    folder_.Write("cut-" + name, whole.substr(0, whole.size() / 2));
    for (bool background : {false, true}) {
      const auto decode = [&](const std::string& file) {
        return background ? decoder_.DecodeBackground(folder_.File(file)) : decoder_.DecodePicture(folder_.File(file));
      };
      EXPECT_FALSE(decode("whole-" + name).IsEmpty()) << name << " background " << background;
      EXPECT_TRUE(decode("cut-" + name).IsEmpty()) << name << " background " << background;
    }
  }
}

// The decoders write every pixel they allocate, so the working set's peak shows an allocation.
SIZE_T PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

// A picture whose header declares 20000 x 20000 (1.6 GB of pixels) is refused
// from its header, for the background and for control and page pictures alike:
// the process's peak working set stays where it was.
TEST_F(Win32Images, OversizePicturesAreRefusedBeforeTheyAreDecoded) {
  std::string tiff = kOpaqueTiff;
  tiff.replace(18, 2, "\x20\x4e", 2);  // the width's value: 20000
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"huge.png", ReadSourceFile("tests/e2e/fixtures/huge.png")},
      {"huge.jpg", ReadSourceFile("tests/e2e/fixtures/huge.jpg")},
      {"huge.tif", tiff},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    folder_.Write(c.name, c.bytes);
    const SIZE_T before = PeakWorkingSet();
    EXPECT_TRUE(decoder_.DecodeBackground(folder_.File(c.name)).IsEmpty()) << c.name;
    EXPECT_TRUE(decoder_.DecodePicture(folder_.File(c.name)).IsEmpty()) << c.name;
    EXPECT_LT(PeakWorkingSet() - before, SIZE_T{256} << 20) << c.name;
  }
}

// An icon holding the PNG `image` as its one picture of `side` pixels.
std::string Icon(const std::string& image, uint8_t side) {
  std::string icon("\0\0\1\0\1\0", 6);
  icon += static_cast<char>(side);
  icon += static_cast<char>(side);
  icon += std::string("\0\0\1\0\x20\0", 6);
  const uint32_t size = static_cast<uint32_t>(image.size());
  const uint32_t offset = 22;
  for (const uint32_t value : {size, offset})
    for (int shift = 0; shift < 32; shift += 8) icon += static_cast<char>(value >> shift & 0xFF);
  return icon + image;
}

// The bytes of a metafile drawn here: a filled rectangle on a 100 x 100 frame.
std::string Metafile(bool enhanced, const WString& name) {
  const auto path = reinterpret_cast<const wchar_t*>(name.c_str());
  const HDC context = enhanced ? CreateEnhMetaFileW(nullptr, path, nullptr, nullptr) : CreateMetaFileW(path);
  if (context == nullptr) return std::string();
  Rectangle(context, 0, 0, 100, 100);
  if (enhanced)
    DeleteEnhMetaFile(CloseEnhMetaFile(context));
  else
    DeleteMetaFile(CloseMetaFile(context));
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// A format whose header is not read here (icons, metafiles) has no size known
// before a decoder allocates it, and is refused by both decoders.
TEST_F(Win32Images, PicturesOfAFormatWithoutAKnownSizeAreRefused) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"png.ico", Icon(kAlphaPng, 2)},
      {"drawing.wmf", Metafile(false, folder_.File("made.wmf"))},
      {"drawing.emf", Metafile(true, folder_.File("made.emf"))},
  };
  for (const auto& c : cases) {
    ASSERT_GT(c.bytes.size(), 22u) << c.name;
    folder_.Write(c.name, c.bytes);
    EXPECT_TRUE(decoder_.DecodePicture(folder_.File(c.name)).IsEmpty()) << c.name;
    EXPECT_TRUE(decoder_.DecodeBackground(folder_.File(c.name)).IsEmpty()) << c.name;
  }
}

// A page picture's twin drawn at twice the density is used only when it is twice
// the picture's size; any other (here the 96 x 96 device picture in the 28 x 28
// logo's twin's place) would be stretched, so the picture is drawn instead and
// the twin named once.
TEST_F(Win32Images, APagePictureTwinNotTwiceItsPicturesSizeIsNotUsed) {
  for (const char* name : {"logo.png", "logo@2x.png", "dongle.png"})
    folder_.Write(name, ReadSourceFile(std::string("skins/") + name));
  folder_.Write("wrong.png", ReadSourceFile("skins/logo.png"));
  folder_.Write("wrong@2x.png", ReadSourceFile("skins/dongle.png"));
  Win32Files files;
  Win32Codepage codepage;
  SkinFile skinFile(files, codepage);
  const WString module, font;
  SkinPainter painter(gdiplus_, decoder_, skinFile, module, u'\\', font, [] { return WString(); });
  std::vector<WString> told;
  painter.SetReport(files, [&](const WString& line) { told.push_back(line); });
  for (int paint = 0; paint < 2; ++paint) {
    for (const auto& [name, side] : {std::pair<const char*, int>{"logo.png", 56}, {"wrong.png", 28}}) {
      Picture picture;
      painter.LoadPictureFor(folder_.File(name), DeviceScale{2.0}, picture);
      EXPECT_EQ(picture.Width(), side) << name;
      EXPECT_EQ(picture.Height(), side) << name;
    }
  }
  EXPECT_EQ(told, (std::vector<WString>{folder_.File("wrong@2x.png") + u" is not twice the size of " +
                                        folder_.File("wrong.png") + u" and is not used"}));
}

}  // namespace
