#pragma once

#include "platform/image_decoder.h"

// gdk-pixbuf decoding of a regular file of at most 256 MiB, read whole first
// and never by waiting; a file cut off before its end (picture_header.h) is
// refused, and anything larger than 8192 x 8192 before it is decoded.
class LinuxImageDecoder : public ImageDecoder {
 public:
  Picture DecodePicture(const WString& path) override;
  Picture DecodeBackground(const WString& path) override { return DecodePicture(path); }
};
