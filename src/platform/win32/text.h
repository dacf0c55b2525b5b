#pragma once

#include "platform/text_renderer.h"

// GDI+: started for the whole run; texts drawn anti-aliased with high-quality compositing.
class Win32TextRenderer : public TextRenderer {
 public:
  bool Startup() override;
  void Shutdown() override;
  void RenderText(Picture& target, const TextStyle& style, const Rect& layout, const WString& text) override;
  int MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) override;

 private:
  unsigned long long token_ = 0;
};
