#pragma once

#include <map>
#include <string>

#include "platform/text_renderer.h"

// Pango and cairo drawing into the core's picture. A skin font file is added to
// this process's own font set (never installed for the user) and remembered by path.
class LinuxTextRenderer : public TextRenderer {
 public:
  bool Startup() override { return true; }
  void Shutdown() override {}
  void RenderText(Picture& target, const TextStyle& style, const Rect& layout, const WString& text) override;
  int MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) override;

 private:
  // The family of the file's first face, or "" when the file is missing or no font.
  std::string FamilyOfFontFile(const WString& fontFile);
  std::map<WString, std::string> families_;
};
