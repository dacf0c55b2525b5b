#pragma once

#include "platform/image_decoder.h"

// GDI+ decoding; anything larger than 8192 x 8192 is refused.
class Win32ImageDecoder : public ImageDecoder {
 public:
  Picture DecodePicture(const WString& path) override;
  Picture DecodeBackground(const WString& path) override { return DecodePicture(path); }
};
