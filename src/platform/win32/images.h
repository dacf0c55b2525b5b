#pragma once

#include "platform/image_decoder.h"

// Pictures through GDI+; the background through OLE picture loading, with GDI+
// taking over when OLE cannot read the file (PNG on Windows). Both give straight
// BGRA; a picture from OLE is opaque. Anything larger than 8192 x 8192 is refused
// before its pixels are copied, and a file over 256 MiB before it is read.
class Win32ImageDecoder : public ImageDecoder {
 public:
  Picture DecodePicture(const WString& path) override;
  Picture DecodeBackground(const WString& path) override;
};
