// How a list button draws and measures its caption. The skin supplies the
// drawing (its DrawListButtonText, with the skin's own font file); the measuring
// uses the installed face named by the skin.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/geometry.h"
#include "platform/picture.h"
#include "platform/text_renderer.h"
#include "platform/wtext.h"

struct CaptionText {
  // Draws `text` centred in `rect` of `target`, `fontSize` of target's pixels high, in `colorRef` (0x00BBGGRR).
  std::function<void(Picture& target, const Rect& rect, float fontSize, uint32_t colorRef, const WString& text)> draw;
  // The caption's width in pixels in the measuring font of that height and weight.
  std::function<int(int height, int weight, const WString& text)> measure;
};

// A measure that asks `renderer` for the width in the installed face `faceName`.
inline std::function<int(int, int, const WString&)> MeasureInFace(TextRenderer& renderer, WString faceName) {
  return [&renderer, face = std::move(faceName)](int height, int weight, const WString& text) {
    return renderer.MeasureCaptionWidth(face, height, weight, text);
  };
}
