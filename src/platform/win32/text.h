#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/text_renderer.h"

namespace Gdiplus {
class PrivateFontCollection;
}

// GDI+: started for the whole run; texts drawn anti-aliased with high-quality
// compositing. A skin font file is loaded once into a private font collection,
// known by its identity (volume and file index) so that two spellings of its path
// share it; the collections live until GDI+ is shut down.
class Win32TextRenderer : public TextRenderer {
 public:
  Win32TextRenderer();
  Win32TextRenderer(const Win32TextRenderer&) = delete;
  Win32TextRenderer& operator=(const Win32TextRenderer&) = delete;
  ~Win32TextRenderer() override;

  bool Startup() override;
  void Shutdown() override;
  using TextRenderer::RenderText;
  void RenderTexts(Picture& target, const std::vector<TextRun>& runs) override;
  int MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) override;

 private:
  // The file's collection, or null when the file cannot be opened.
  Gdiplus::PrivateFontCollection* CollectionOf(const WString& fontFile);

  unsigned long long token_ = 0;
  std::map<std::pair<unsigned long long, unsigned long long>, std::unique_ptr<Gdiplus::PrivateFontCollection>>
      collections_;
};
