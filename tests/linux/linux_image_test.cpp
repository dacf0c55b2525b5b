// The gdk-pixbuf picture decoder against real and broken files.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/linux/images.h"
#include "temp_folder.h"

namespace {

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A 2 x 2 PNG written by gdk-pixbuf from RGBA (or RGB) bytes.
void SavePng(const std::string& path, const std::vector<uint8_t>& pixels, bool alpha) {
  const int channels = alpha ? 4 : 3;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, 2, 2);
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 2 * channels; ++i)
      gdk_pixbuf_get_pixels(pixbuf)[y * gdk_pixbuf_get_rowstride(pixbuf) + i] =
          pixels[static_cast<size_t>(y * 2 * channels + i)];
  ASSERT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr));
  g_object_unref(pixbuf);
}

uint32_t Crc(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BigEndian(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// A PNG signature and a valid header chunk claiming width x height, then nothing.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
  const std::string body = "IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + body + BigEndian(Crc(body));
}

// The header, the first bytes of the pixel data and the end chunk: a whole file,
// enough for a decoder to size its picture.
std::string PngHeaderAndPixelStart(uint32_t width, uint32_t height) {
  const std::string data = std::string("IDAT") + std::string("\x78\x9c\x62\x00\x00", 5);
  return PngHeaderOnly(width, height) + BigEndian(5) + data + BigEndian(Crc(data)) + BigEndian(0) + "IEND" +
         BigEndian(Crc("IEND"));
}

// The process's peak of mapped memory, in kB.
long PeakMappedKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmPeak:", 0) == 0) return std::stol(line.substr(7));
  return -1;
}

std::vector<uint8_t> Pixel(const Picture& picture, int x, int y) {
  const uint8_t* p = picture.Row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(LinuxImages, DecodesPngIntoStraightBgra) {
  TempFolder folder;
  SavePng(folder.File("alpha.png"), {50, 100, 200, 128, 1, 2, 3, 0, 255, 0, 0, 255, 0, 0, 0, 1}, true);
  SavePng(folder.File("opaque.png"), {50, 100, 200, 1, 2, 3, 255, 0, 0, 9, 8, 7}, false);
  LinuxImageDecoder decoder;
  for (bool background : {false, true}) {
    const Picture alpha = background ? decoder.DecodeBackground(Utf8ToUtf16(folder.File("alpha.png")))
                                     : decoder.DecodePicture(Utf8ToUtf16(folder.File("alpha.png")));
    ASSERT_EQ(alpha.Width(), 2);
    ASSERT_EQ(alpha.Height(), 2);
    EXPECT_EQ(Pixel(alpha, 0, 0), (std::vector<uint8_t>{200, 100, 50, 128}));
    EXPECT_EQ(Pixel(alpha, 1, 0), (std::vector<uint8_t>{3, 2, 1, 0}));
    EXPECT_EQ(Pixel(alpha, 0, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(alpha, 1, 1), (std::vector<uint8_t>{0, 0, 0, 1}));
  }
  const Picture opaque = decoder.DecodePicture(Utf8ToUtf16(folder.File("opaque.png")));
  ASSERT_EQ(opaque.Width(), 2);
  EXPECT_EQ(Pixel(opaque, 0, 0), (std::vector<uint8_t>{200, 100, 50, 255}));
  EXPECT_EQ(Pixel(opaque, 1, 1), (std::vector<uint8_t>{7, 8, 9, 255}));
}

TEST(LinuxImages, BrokenMissingAndOversizeFilesGiveAnEmptyPicture) {
  TempFolder folder;
  SavePng(folder.File("good.png"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, true);
  const std::string good = ReadAll(folder.File("good.png"));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"truncated.png", good.substr(0, good.size() / 2)},
      {"header-only.png", PngHeaderOnly(2, 2)},
      {"garbage.png", std::string(300, '\x5a')},
      {"text.png", "[TEXT]\nTITILE=t,1,2,3,4,x,0\n"},
      {"empty.png", ""},
      {"huge.png", PngHeaderOnly(9000, 9000)},
      {"wide.png", PngHeaderOnly(8193, 1)},
      {"zero.png", PngHeaderOnly(0, 10)},
  };
  LinuxImageDecoder decoder;
  for (const auto& c : cases) {
    Write(folder.File(c.name), c.bytes);
    EXPECT_TRUE(decoder.DecodePicture(Utf8ToUtf16(folder.File(c.name))).IsEmpty()) << c.name;
    EXPECT_TRUE(decoder.DecodeBackground(Utf8ToUtf16(folder.File(c.name))).IsEmpty()) << c.name;
  }
  for (const std::string& path : {folder.File("absent.png"), folder.File(""), std::string()})
    EXPECT_TRUE(decoder.DecodePicture(Utf8ToUtf16(path)).IsEmpty()) << path;
}

TEST(LinuxImages, RefusesAValidPictureLongerThan8192OnASide) {
  TempFolder folder;
  LinuxImageDecoder decoder;
  struct Case {
    int width;
    int height;
    bool decoded;
  };
  for (const Case c : {Case{8192, 1, true}, Case{8193, 1, false}, Case{1, 8193, false}}) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, c.width, c.height);
    gdk_pixbuf_fill(pixbuf, 0x11223344);
    const std::string path = folder.File(std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
    ASSERT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr));
    g_object_unref(pixbuf);
    const Picture picture = decoder.DecodePicture(Utf8ToUtf16(path));
    EXPECT_EQ(picture.IsEmpty(), !c.decoded) << path;
    if (c.decoded) {
      EXPECT_EQ(Pixel(picture, c.width - 1, 0), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x44}));
    }
  }
}

// A noisy picture saved by gdk-pixbuf as `type`, so that its pixel data spans many bytes.
std::string SavedNoise(const std::string& path, const char* type) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 64, 64);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  for (int i = 0; i < 64 * gdk_pixbuf_get_rowstride(pixbuf); ++i) pixels[i] = static_cast<guchar>(i * 7919 % 251);
  EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), type, nullptr, nullptr));
  g_object_unref(pixbuf);
  return ReadAll(path);
}

// A picture cut off before its end decodes only in part, the rest grey or
// transparent; a pipe named like a picture would stop the program waiting for a
// writer. Both are refused, as an undecodable file is; the whole file still decodes.
TEST(LinuxImages, CutPicturesAndPipesAreRefused) {
  TempFolder folder;
  ASSERT_EQ(mkfifo(folder.File("pipe.png").c_str(), 0600), 0);
  struct Case {
    std::string name;
    std::string bytes;
    bool decoded;
  };
  std::vector<Case> cases;
  for (const char* type : {"png", "jpeg"}) {
    const std::string whole = SavedNoise(folder.File(std::string("saved.") + type), type);
    cases.push_back({std::string("whole.") + type, whole, true});
    cases.push_back({std::string("half.") + type, whole.substr(0, whole.size() / 2), false});
    cases.push_back({std::string("end-cut.") + type, whole.substr(0, whole.size() - 2), false});
  }
  LinuxImageDecoder decoder;
  for (const auto& c : cases) {
    Write(folder.File(c.name), c.bytes);
    EXPECT_EQ(decoder.DecodePicture(Utf8ToUtf16(folder.File(c.name))).IsEmpty(), !c.decoded) << c.name;
  }
  EXPECT_TRUE(decoder.DecodePicture(Utf8ToUtf16(folder.File("pipe.png"))).IsEmpty());
  EXPECT_TRUE(decoder.DecodeBackground(Utf8ToUtf16(folder.File("pipe.png"))).IsEmpty());
}

// A picture too large is refused from its header: its pixels (1.6 GB here) are never
// allocated. Measured in a child process, whose peak is its own.
TEST(LinuxImages, OversizePictureIsRefusedBeforeItsPixelsAreAllocated) {
  TempFolder folder;
  Write(folder.File("huge.png"), PngHeaderAndPixelStart(20000, 20000));
  const WString path = Utf8ToUtf16(folder.File("huge.png"));
  EXPECT_EXIT(
      {
        LinuxImageDecoder decoder;
        const long before = PeakMappedKilobytes();
        const bool empty = decoder.DecodePicture(path).IsEmpty() && decoder.DecodeBackground(path).IsEmpty();
        const long grown = PeakMappedKilobytes() - before;
        std::fprintf(stderr, "peak grew by %ld kB\n", grown);
        std::_Exit(empty && before > 0 && grown < 256 * 1024 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
