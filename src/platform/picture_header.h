// What a picture file's own structure tells before any decoder sees it: the size
// its header declares, and whether the file was cut off before its end. Both
// backends read this from the bytes they are about to decode, so that a picture
// too large is refused before a decoder allocates its pixels, and a cut one is
// refused where a decoder would fill its missing part with grey.
#pragma once

#include <cstdint>
#include <string_view>

enum class PictureFormat { kUnknown, kPng, kJpeg, kGif, kBmp, kTiff };

struct PictureHeader {
  PictureFormat format = PictureFormat::kUnknown;
  // As declared; 0 when the header is cut or does not say.
  int64_t width = 0;
  int64_t height = 0;
  // False when the file ends before the end its format marks: a PNG without its
  // IEND chunk, a JPEG without its end-of-image marker, a GIF without its
  // trailer, a bitmap or TIFF shorter than its pixel data.
  bool whole = true;
};

// Reads PNG, JPEG, GIF, BMP and TIFF; any other content is kUnknown, whole.
PictureHeader ReadPictureHeader(std::string_view bytes);
