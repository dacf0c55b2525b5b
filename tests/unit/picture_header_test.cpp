// The size a picture file declares and whether it was cut off, from small
// hand-made files of each format.
#include "platform/picture_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes int so that values such as 0xFF can be listed without a narrowing error. Each must lie
// between 0 and 255, as the cast keeps one byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

// PNG stores its numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
std::string BigEndian32(uint32_t value) {
  return Bytes({static_cast<int>(value >> 24), static_cast<int>(value >> 16 & 0xFF),
                static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)});
}

// Chunk checks are not looked at, so they are left zero.
std::string PngChunk(const std::string& type, const std::string& data) {
  // The length counts the data alone, without the type and the check, so an empty chunk such as
  // IEND still takes 12 bytes.
  return BigEndian32(static_cast<uint32_t>(data.size())) + type + data + BigEndian32(0);
}

// The parts take 8 bytes of signature, 25 of IHDR, 18 of IDAT and 12 of IEND, 63 in all; the cuts
// in the test rest on these sizes. The IDAT data is plain text, so the reader has to work without
// decoding it.
std::string Png(uint32_t width, uint32_t height) {
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", BigEndian32(width) + BigEndian32(height) + Bytes({8, 6, 0, 0, 0})) +
         PngChunk("IDAT", "pixels") + PngChunk("IEND", "");
}

// Start of image, a comment, a baseline frame 32 x 16, a scan whose data holds a
// stuffed 0xFF and a restart marker, the end of image.
const std::string kJpeg =
    Bytes({0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x04, 'h', 'i',  0xFF, 0xC0, 0x00, 0x11, 8,    0x00, 0x10, 0x00, 0x20,
           3,    1,    0x22, 0,    2,    0x11, 1,   3,    0x11, 1,    0xFF, 0xDA, 0x00, 0x0C, 3,    1,    0,
           2,    0x11, 3,    0x11, 0,    0x3F, 0,   0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD9});

// 3 x 2 with a two-colour table, a control extension, one image and the trailer.
const std::string kGif =
    "GIF89a" + Bytes({3, 0, 2,    0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x21, 0xF9, 4,    0, 0,   0,
                      0, 0, 0x2C, 0, 0,    0, 0, 3, 0, 2, 0,   0,   2,   2,    0x44, 0x01, 0, 0x3B});

// 2 x 2, 24 bits, top-down: rows of 8 bytes after a 54-byte header.
const std::string kBmp = "BM" + Bytes({70, 0, 0, 0, 0,    0,    0,    0,    54, 0, 0,  0, 40, 0, 0, 0,
                                       2,  0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1,  0, 24, 0, 0,  0, 0, 0}) +
                         std::string(20, '\0') + std::string(16, '\x7f');

// Little-endian, 5 x 3, one strip of 15 bytes at offset 62.
const std::string kTiff =
    std::string("II*\0", 4) + Bytes({8, 0, 0, 0, 4, 0}) + Bytes({0x00, 0x01, 3, 0, 1, 0, 0, 0, 5, 0, 0, 0}) +
    Bytes({0x01, 0x01, 4, 0, 1, 0, 0, 0, 3, 0, 0, 0}) + Bytes({0x11, 0x01, 4, 0, 1, 0, 0, 0, 62, 0, 0, 0}) +
    Bytes({0x17, 0x01, 4, 0, 1, 0, 0, 0, 15, 0, 0, 0}) + std::string(4, '\0') + std::string(15, '\x10');

// Cuts are made at chosen offsets. A PNG of 20 bytes ends after the width and before the height,
// so no size is reported, while 40 bytes hold the whole header and give the size with whole false.
// The JPEG cut at 44 ends just after the stuffed 0xFF, which must not pass for an end marker. The
// TIFF cut at 30 has a complete width entry but still yields 0 x 0, because its directory is
// incomplete.
TEST(PictureHeader, TellsTheDeclaredSizeAndWhetherTheFileIsWhole) {
  const std::string png = Png(20000, 3);
  // Two sizes need more than copying a field. The BMP stores its height as -2 to mark top-down
  // rows and must report 2. In the changed GIF, byte 32 is the low byte of the image's width, so
  // the image is 9 wide on a screen of 3 and the reader must report 9.
  const struct {
    const char* what;
    std::string bytes;
    PictureFormat format;
    int64_t width, height;
    bool whole;
  } cases[] = {
      {"png", png, PictureFormat::kPng, 20000, 3, true},
      {"png without its end chunk", png.substr(0, png.size() - 12), PictureFormat::kPng, 20000, 3, false},
      {"png cut in its data", png.substr(0, 40), PictureFormat::kPng, 20000, 3, false},
      {"png cut in its header", png.substr(0, 20), PictureFormat::kPng, 0, 0, false},
      {"jpeg", kJpeg, PictureFormat::kJpeg, 32, 16, true},
      {"jpeg with junk between segments", kJpeg.substr(0, 8) + "junk" + kJpeg.substr(8), PictureFormat::kJpeg, 32, 16,
       true},
      {"jpeg without its end", kJpeg.substr(0, kJpeg.size() - 1), PictureFormat::kJpeg, 32, 16, false},
      {"jpeg cut in its scan", kJpeg.substr(0, 44), PictureFormat::kJpeg, 32, 16, false},
      {"jpeg cut before its frame", kJpeg.substr(0, 12), PictureFormat::kJpeg, 0, 0, false},
      {"gif", kGif, PictureFormat::kGif, 3, 2, true},
      {"gif whose image reaches past its screen", kGif.substr(0, 32) + Bytes({9}) + kGif.substr(33),
       PictureFormat::kGif, 9, 2, true},
      {"gif without its trailer", kGif.substr(0, kGif.size() - 1), PictureFormat::kGif, 3, 2, false},
      {"gif cut in its image data", kGif.substr(0, kGif.size() - 3), PictureFormat::kGif, 3, 2, false},
      {"bmp", kBmp, PictureFormat::kBmp, 2, 2, true},
      {"bmp short of its last row", kBmp.substr(0, kBmp.size() - 1), PictureFormat::kBmp, 2, 2, false},
      {"tiff", kTiff, PictureFormat::kTiff, 5, 3, true},
      {"tiff short of its strip", kTiff.substr(0, kTiff.size() - 1), PictureFormat::kTiff, 5, 3, false},
      {"tiff cut in its directory", kTiff.substr(0, 30), PictureFormat::kTiff, 0, 0, false},
      {"something else", "[TEXT]\nTITILE=x\n", PictureFormat::kUnknown, 0, 0, true},
      {"nothing", "", PictureFormat::kUnknown, 0, 0, true},
  };
  for (const auto& c : cases) {
    // Input of no known format, empty input included, comes back as kUnknown with size 0 x 0 and
    // whole true, so whole alone does not say that a picture was recognised.
    const PictureHeader header = ReadPictureHeader(c.bytes);
    EXPECT_EQ(header.format, c.format) << c.what;
    EXPECT_EQ(header.width, c.width) << c.what;
    EXPECT_EQ(header.height, c.height) << c.what;
    EXPECT_EQ(header.whole, c.whole) << c.what;
  }
}

}  // namespace
