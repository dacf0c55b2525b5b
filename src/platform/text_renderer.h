#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/picture.h"
#include "platform/wtext.h"

enum class TextAlign { kNear = 0, kCenter = 1, kFar = 2 };

struct TextStyle {
  WString fontFile;  // the skin's font file; a missing or broken file falls back to a sans face
  float emSizePixels = 0;
  TextAlign align = TextAlign::kNear;
  uint32_t colorRef = 0;  // 0x00BBGGRR, drawn opaque
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // The text engine's process-wide start and stop (GDI+ on Windows).
  virtual bool Startup() = 0;
  virtual void Shutdown() = 0;
  // Anti-aliased, wrapped inside the layout rectangle, vertically centred.
  virtual void RenderText(Picture& target, const TextStyle& style, const Rect& layout, const WString& text) = 0;
  // Width in pixels of the caption in the installed face of that name, height and weight.
  virtual int MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) = 0;
};
