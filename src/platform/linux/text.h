#pragma once

#include <map>
#include <string>

#include "platform/text_renderer.h"

typedef struct _PangoContext PangoContext;

// Pango and cairo drawing into the core's picture (a cairo ARGB32 surface over its
// bytes). A skin font file gets a font set of its own: the system's fonts plus that
// file, in a private fontconfig configuration that nothing else sees, so the file
// is never installed for the user and its first family is found by name. A missing
// file, or one that is no font, draws in "Sans". Font sets are kept by path for
// the run.
class LinuxTextRenderer : public TextRenderer {
 public:
  LinuxTextRenderer() = default;
  LinuxTextRenderer(const LinuxTextRenderer&) = delete;
  LinuxTextRenderer& operator=(const LinuxTextRenderer&) = delete;
  ~LinuxTextRenderer() override;

  bool Startup() override { return true; }
  void Shutdown() override {}
  void RenderText(Picture& target, const TextStyle& style, const Rect& layout, const WString& text) override;
  int MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) override;

 private:
  struct FontSet {
    PangoContext* context = nullptr;  // owns its font map
    std::string family;
  };
  // The font set of the file, or the fallback's when the file is missing or no font.
  const FontSet& FontSetOf(const WString& fontFile);
  std::map<std::string, FontSet> fontSets_;
  FontSet fallback_;
};
