#pragma once

#include <string>

#include "platform/text_renderer.h"

// Pango's own type names, declared as Pango declares them, to keep its headers out of this one.
typedef struct _PangoContext PangoContext;  // NOLINT(bugprone-reserved-identifier)
typedef struct _PangoFontMap PangoFontMap;  // NOLINT(bugprone-reserved-identifier)

// Pango and cairo drawing into the core's picture (a cairo ARGB32 surface over its
// bytes). One font map serves page texts and caption measures: the system's fonts
// plus the skin's font files, added to the process's fontconfig configuration (the
// one Pango loads on its own thread for every font map, so it is read once) and
// never installed for the user; a file's first family is found by name. The font
// map is made by Startup, so that the configuration loads while the window is
// being built. A font file is added once to each configuration the process loads,
// known by its identity (device and inode), so that two spellings of its path share
// it. A missing file, or one that is no font, draws in "Sans". Texts are drawn on
// one thread.
class LinuxTextRenderer : public TextRenderer {
 public:
  LinuxTextRenderer() = default;
  LinuxTextRenderer(const LinuxTextRenderer&) = delete;
  LinuxTextRenderer& operator=(const LinuxTextRenderer&) = delete;
  ~LinuxTextRenderer() override;

  bool Startup() override;
  void Shutdown() override {}
  using TextRenderer::RenderText;
  void RenderTexts(Picture& target, const std::vector<TextRun>& runs) override;
  int MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) override;

 private:
  void LoadFonts();
  // The first family of the font file, or the fallback's when the file is missing or no font.
  std::string FamilyOf(const WString& fontFile);

  PangoFontMap* fontMap_ = nullptr;
  PangoContext* pageContext_ = nullptr;     // grey anti-aliasing, slight hinting, unhinted metrics
  PangoContext* captionContext_ = nullptr;  // the toolkit's default options, as a caption is laid out
};
