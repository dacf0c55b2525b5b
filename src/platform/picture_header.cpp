#include "platform/picture_header.h"

#include <algorithm>

namespace {

// Bounds-checked reads; every caller asks Has first.
struct Reader {
  std::string_view bytes;
  bool bigEndian;

  bool Has(uint64_t at, uint64_t count) const { return at <= bytes.size() && count <= bytes.size() - at; }
  uint32_t U8(uint64_t at) const { return static_cast<unsigned char>(bytes[at]); }
  uint32_t U16(uint64_t at) const { return bigEndian ? U8(at) << 8 | U8(at + 1) : U8(at + 1) << 8 | U8(at); }
  uint32_t U32(uint64_t at) const { return bigEndian ? U16(at) << 16 | U16(at + 2) : U16(at + 2) << 16 | U16(at); }
};

// a * b, held at UINT64_MAX where it would overflow.
uint64_t Times(uint64_t a, uint64_t b) { return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b; }

// Chunks of length, type, data and check, up to IEND.
PictureHeader Png(const Reader& r) {
  PictureHeader header{PictureFormat::kPng};
  header.whole = false;
  if (r.Has(16, 8) && r.bytes.substr(12, 4) == "IHDR") {
    header.width = r.U32(16);
    header.height = r.U32(20);
  }
  for (uint64_t at = 8; r.Has(at, 8);) {
    const uint64_t end = at + 12 + r.U32(at);
    if (end > r.bytes.size()) break;
    if (r.bytes.substr(at + 4, 4) == "IEND") {
      header.whole = true;
      break;
    }
    at = end;
  }
  return header;
}

bool IsStartOfFrame(uint32_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Marker segments up to the end-of-image marker; entropy-coded data after each
// start of scan runs to the next marker that is neither a stuffed 0xFF nor a restart.
PictureHeader Jpeg(const Reader& r) {
  PictureHeader header{PictureFormat::kJpeg};
  header.whole = false;
  uint64_t at = 2;
  bool sized = false;
  while (r.Has(at, 1)) {
    // Anything before a marker is skipped, as decoders skip it.
    if (r.U8(at) != 0xFF || !r.Has(at, 2) || r.U8(at + 1) == 0xFF) {
      ++at;
      continue;
    }
    const uint32_t marker = r.U8(at + 1);
    at += 2;
    if (marker == 0xD9) {
      header.whole = true;
      break;
    }
    if (marker == 0x01 || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (!r.Has(at, 2)) break;
    const uint32_t length = r.U16(at);
    if (IsStartOfFrame(marker) && !sized && r.Has(at, 7)) {
      header.height = r.U16(at + 3);
      header.width = r.U16(at + 5);
      sized = true;
    }
    at += std::max<uint32_t>(length, 2);
    if (marker != 0xDA) continue;
    while (r.Has(at, 2)) {
      const uint32_t next = r.U8(at + 1);
      if (r.U8(at) == 0xFF && next != 0 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
      ++at;
    }
  }
  return header;
}

// Data sub-blocks up to the empty one; false when the file ends first.
bool SkipSubBlocks(const Reader& r, uint64_t& at) {
  while (r.Has(at, 1)) {
    const uint32_t size = r.U8(at);
    at += 1 + size;
    if (size == 0) return true;
  }
  return false;
}

uint64_t ColourTableSize(uint32_t flags) { return (flags & 0x80) != 0 ? uint64_t{3} << ((flags & 7) + 1) : 0; }

// The logical screen, images and extensions up to the trailer; the size is the
// screen's, grown to any image that reaches past it.
PictureHeader Gif(const Reader& r) {
  PictureHeader header{PictureFormat::kGif};
  header.whole = false;
  if (!r.Has(0, 13)) return header;
  header.width = r.U16(6);
  header.height = r.U16(8);
  uint64_t at = 13 + ColourTableSize(r.U8(10));
  while (r.Has(at, 1)) {
    const uint32_t block = r.U8(at);
    if (block == 0x3B) {
      header.whole = true;
      break;
    }
    if (block == 0x21) {
      at += 2;
    } else if (block == 0x2C && r.Has(at, 10)) {
      header.width = std::max<int64_t>(header.width, r.U16(at + 1) + r.U16(at + 5));
      header.height = std::max<int64_t>(header.height, r.U16(at + 3) + r.U16(at + 7));
      at += 10 + ColourTableSize(r.U8(at + 9)) + 1;
    } else {
      // Not a block of the format: the decoder judges such a file.
      header.whole = block != 0x2C;
      break;
    }
    if (!SkipSubBlocks(r, at)) break;
  }
  return header;
}

// The file header, the info header and the pixel rows (or the compressed size the header gives).
PictureHeader Bmp(const Reader& r) {
  PictureHeader header{PictureFormat::kBmp};
  header.whole = false;
  if (!r.Has(0, 26)) return header;
  const uint64_t offset = r.U32(10);
  const uint32_t infoSize = r.U32(14);
  uint32_t bitsPerPixel = 0, compression = 0;
  uint64_t compressedSize = 0;
  if (infoSize == 12) {
    header.width = r.U16(18);
    header.height = r.U16(20);
    bitsPerPixel = r.U16(24);
  } else if (infoSize >= 40 && r.Has(14, 40)) {
    header.width = static_cast<int32_t>(r.U32(18));
    header.height = static_cast<int32_t>(r.U32(22));
    if (header.height < 0) header.height = -header.height;
    bitsPerPixel = r.U16(28);
    compression = r.U32(30);
    compressedSize = r.U32(34);
  } else {
    return header;
  }
  uint64_t pixels = 0;
  if (compression == 0 || compression == 3 || compression == 6) {
    const uint64_t rowBytes =
        (Times(static_cast<uint64_t>(std::max<int64_t>(header.width, 0)), bitsPerPixel) + 31) / 32 * 4;
    pixels = Times(rowBytes, static_cast<uint64_t>(header.height));
  } else if (compression == 1 || compression == 2) {
    pixels = compressedSize;
  }
  header.whole = pixels <= r.bytes.size() && offset <= r.bytes.size() - pixels;
  return header;
}

// The first directory's width, length and strip (or tile) places.
PictureHeader Tiff(const Reader& r) {
  PictureHeader header{PictureFormat::kTiff};
  header.whole = false;
  if (!r.Has(0, 8)) return header;
  const uint64_t directory = r.U32(4);
  if (!r.Has(directory, 2)) return header;
  const uint64_t entries = r.U16(directory);
  if (!r.Has(directory + 2, entries * 12)) return header;
  // The place of an entry's values: inside the entry when they fit in four bytes.
  struct Values {
    uint64_t at = 0;
    uint64_t count = 0;
    uint32_t size = 0;
  };
  const auto valuesOf = [&](uint64_t entry) {
    const uint32_t type = r.U16(entry + 2);
    Values values{0, r.U32(entry + 4), type == 3 ? 2u : type == 4 ? 4u : 0u};
    values.at = values.count * values.size <= 4 ? entry + 8 : r.U32(entry + 8);
    return values;
  };
  const auto valueAt = [&](const Values& values, uint64_t index) {
    return values.size == 2 ? r.U16(values.at + index * 2) : r.U32(values.at + index * 4);
  };
  Values offsets, counts;
  for (uint64_t i = 0; i < entries; ++i) {
    const uint64_t entry = directory + 2 + i * 12;
    const Values values = valuesOf(entry);
    if (values.size == 0 || values.count == 0 || !r.Has(values.at, values.count * values.size)) continue;
    switch (r.U16(entry)) {
      case 256: header.width = valueAt(values, 0); break;
      case 257: header.height = valueAt(values, 0); break;
      case 273:
      case 324: offsets = values; break;
      case 279:
      case 325: counts = values; break;
      default: break;
    }
  }
  header.whole = offsets.count != 0 && offsets.count == counts.count;
  for (uint64_t i = 0; header.whole && i < offsets.count; ++i)
    header.whole = r.Has(valueAt(offsets, i), valueAt(counts, i));
  return header;
}

}  // namespace

PictureHeader ReadPictureHeader(std::string_view bytes) {
  const auto startsWith = [&](std::string_view signature) { return bytes.substr(0, signature.size()) == signature; };
  if (startsWith("\x89PNG\r\n\x1a\n")) return Png(Reader{bytes, true});
  if (startsWith("\xFF\xD8")) return Jpeg(Reader{bytes, true});
  if (startsWith("GIF87a") || startsWith("GIF89a")) return Gif(Reader{bytes, false});
  if (startsWith("BM")) return Bmp(Reader{bytes, false});
  if (startsWith(std::string_view("II*\0", 4))) return Tiff(Reader{bytes, false});
  if (startsWith(std::string_view("MM\0*", 4))) return Tiff(Reader{bytes, true});
  return PictureHeader{};
}
