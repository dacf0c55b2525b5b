#pragma once

#include "platform/image_decoder.h"

// Pictures through GDI+; the background through OLE picture loading, with GDI+
// taking over when OLE cannot read the file (PNG on Windows). Both give straight
// BGRA; a picture from OLE is opaque. Only a file on disk of at most 256 MiB is
// read, and it is read before any decoder sees it: a file cut off before its end
// is refused, and so is anything larger than 8192 x 8192, from its header. Only
// the formats of picture_header.h are decoded: the others GDI+ and OLE read
// (icons, metafiles) tell their size only once decoded.
class Win32ImageDecoder : public ImageDecoder {
 public:
  Picture DecodePicture(const WString& path) override;
  Picture DecodeBackground(const WString& path) override;
};
