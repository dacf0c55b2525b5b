// Threads: every call comes from the UI thread only: the paints and the skin load.
#pragma once

#include <cstdint>
#include <vector>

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

// One text to draw: its look, its layout rectangle and the text.
struct TextRun {
  TextStyle style;
  Rect layout;
  WString text;
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // The text engine's process-wide start and stop (GDI+ on Windows).
  virtual bool Startup() = 0;
  virtual void Shutdown() = 0;
  // Each run anti-aliased, wrapped inside its layout rectangle, vertically
  // centred, drawn in order. A paint hands over its texts together, so that the
  // engine sets up its drawing and each font once for all of them.
  virtual void RenderTexts(Picture& target, const std::vector<TextRun>& runs) = 0;
  void RenderText(Picture& target, const TextStyle& style, const Rect& layout, const WString& text) {
    RenderTexts(target, {TextRun{style, layout, text}});
  }
  // Width in pixels of the caption in the installed face of that name, height and weight.
  virtual int MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) = 0;
};
