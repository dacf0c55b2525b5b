#include "platform/linux/text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace {

constexpr const char* kFallbackFamily = "Sans";

}  // namespace

std::string LinuxTextRenderer::FamilyOfFontFile(const WString& fontFile) {
  const auto known = families_.find(fontFile);
  if (known != families_.end()) return known->second;
  std::string family;
  const std::string path = Utf16ToUtf8(fontFile);
  int faces = 0;
  FcPattern* pattern =
      FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, FcConfigGetBlanks(nullptr), &faces);
  if (pattern != nullptr) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch &&
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) {
      family = reinterpret_cast<const char*>(name);
      pango_cairo_font_map_set_default(nullptr);  // the next font map sees the added file
    }
    FcPatternDestroy(pattern);
  }
  families_[fontFile] = family;
  return family;
}

void LinuxTextRenderer::RenderText(Picture& target, const TextStyle& style, const Rect& layout, const WString& text) {
  if (target.IsEmpty()) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(target.Data(), CAIRO_FORMAT_ARGB32, target.Width(),
                                                                 target.Height(), target.Stride());
  cairo_t* cr = cairo_create(surface);
  PangoLayout* pango = pango_cairo_create_layout(cr);

  std::string family = FamilyOfFontFile(style.fontFile);
  if (family.empty()) family = kFallbackFamily;
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family.c_str());
  pango_font_description_set_absolute_size(font, static_cast<double>(style.emSizePixels) * PANGO_SCALE);
  pango_layout_set_font_description(pango, font);
  pango_layout_set_width(pango, layout.Width() > 0 ? layout.Width() * PANGO_SCALE : -1);
  pango_layout_set_wrap(pango, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(pango, style.align == TextAlign::kCenter ? PANGO_ALIGN_CENTER
                                    : style.align == TextAlign::kFar  ? PANGO_ALIGN_RIGHT
                                                                      : PANGO_ALIGN_LEFT);
  const std::string utf8 = Utf16ToUtf8(text);
  pango_layout_set_text(pango, utf8.c_str(), static_cast<int>(utf8.size()));

  int width = 0, height = 0;
  pango_layout_get_pixel_size(pango, &width, &height);
  const double y = layout.top + (layout.Height() - height) / 2.0;
  cairo_rectangle(cr, layout.left, layout.top, layout.Width(), layout.Height());
  cairo_clip(cr);
  cairo_set_source_rgb(cr, (style.colorRef & 0xFF) / 255.0, ((style.colorRef >> 8) & 0xFF) / 255.0,
                       ((style.colorRef >> 16) & 0xFF) / 255.0);
  cairo_move_to(cr, layout.left, y);
  pango_cairo_show_layout(cr, pango);

  pango_font_description_free(font);
  g_object_unref(pango);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

int LinuxTextRenderer::MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoLayout* pango = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, Utf16ToUtf8(faceName).c_str());
  pango_font_description_set_absolute_size(font, static_cast<double>(height) * PANGO_SCALE);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(weight));
  pango_layout_set_font_description(pango, font);
  const std::string utf8 = Utf16ToUtf8(text);
  pango_layout_set_text(pango, utf8.c_str(), static_cast<int>(utf8.size()));
  int width = 0, ignored = 0;
  pango_layout_get_pixel_size(pango, &width, &ignored);
  pango_font_description_free(font);
  g_object_unref(pango);
  g_object_unref(context);
  return width;
}
