// Threads: every call comes from the UI thread only.
#pragma once

#include "platform/picture.h"
#include "platform/wtext.h"

// Straight (not premultiplied) 8-bit BGRA; the core premultiplies.
class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // An empty picture for a missing, undecodable or insane file.
  virtual Picture DecodePicture(const WString& path) = 0;
  virtual Picture DecodeBackground(const WString& path) = 0;
};
