#pragma once

#include "platform/image_decoder.h"

// gdk-pixbuf decoding; anything larger than 8192 x 8192 is refused before it is decoded.
class LinuxImageDecoder : public ImageDecoder {
 public:
  Picture DecodePicture(const WString& path) override;
  Picture DecodeBackground(const WString& path) override { return DecodePicture(path); }
};
