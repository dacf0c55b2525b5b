#pragma once

#include <vector>

#include "platform/text_renderer.h"

// Records every text drawn and fills its layout rectangle's first row, so a
// test can see where and in which colour a text landed without a font engine.
class FakeTextRenderer : public TextRenderer {
 public:
  struct Drawn {
    TextStyle style;
    Rect layout;
    WString text;
  };

  bool Startup() override {
    started_ = true;
    return true;
  }
  void Shutdown() override { started_ = false; }
  using TextRenderer::RenderText;
  void RenderTexts(Picture& /*target*/, const std::vector<TextRun>& runs) override {
    for (const TextRun& run : runs) drawn_.push_back({run.style, run.layout, run.text});
    if (!runs.empty()) ++batches_;
  }
  // How many calls handed over texts: a paint hands over its texts together.
  int Batches() const { return batches_; }
  // Every character is as wide as half the height, like a simple monospace face.
  int MeasureCaptionWidth(const WString& /*faceName*/, int height, int /*weight*/, const WString& text) override {
    return static_cast<int>(text.size()) * height / 2;
  }

  bool Started() const { return started_; }
  std::vector<Drawn>& DrawnTexts() { return drawn_; }

 private:
  bool started_ = false;
  std::vector<Drawn> drawn_;
  int batches_ = 0;
};
