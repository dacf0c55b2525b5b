// Linux text backend: RenderText (skin font file, em size in pixels, near/centre/far,
// vertical centring, word wrap, CR LF breaks, grey anti-aliasing, opaque colour)
// and MeasureCaptionWidth (installed face by name).
#include "platform/linux/text.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace {

constexpr const char* kFallbackFamily = "Sans";

// A context with the options page texts are drawn with.
PangoContext* NewPageContext(PangoFontMap* map) {
  PangoContext* context = pango_font_map_create_context(map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  return context;
}

// The family of the file's first face, or "" when the file is missing or no font.
std::string FirstFamily(const std::string& path) {
  int faces = 0;
  FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &faces);
  if (pattern == nullptr) return "";
  std::string family;
  FcChar8* name = nullptr;
  if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch) family = reinterpret_cast<const char*>(name);
  FcPatternDestroy(pattern);
  return family;
}

// A font file added to the process's configuration, with its first family; the
// configuration is referenced, so that another one loaded in its place (a desktop
// reloads it when fonts are installed) is never taken for it.
struct AddedFont {
  std::string family;
  FcConfig* config = nullptr;
};

// The font files added so far, by device and inode.
std::map<std::pair<unsigned long long, unsigned long long>, AddedFont>& AddedFonts() {
  static auto* added = new std::map<std::pair<unsigned long long, unsigned long long>, AddedFont>();
  return *added;
}

}  // namespace

LinuxTextRenderer::~LinuxTextRenderer() {
  if (pageContext_ != nullptr) g_object_unref(pageContext_);
  if (captionContext_ != nullptr) g_object_unref(captionContext_);
  if (fontMap_ != nullptr) g_object_unref(fontMap_);
}

bool LinuxTextRenderer::Startup() {
  LoadFonts();
  return true;
}

void LinuxTextRenderer::LoadFonts() {
  if (fontMap_ != nullptr) return;
  fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pageContext_ = NewPageContext(fontMap_);
  captionContext_ = pango_font_map_create_context(fontMap_);
}

std::string LinuxTextRenderer::FamilyOf(const WString& fontFile) {
  LoadFonts();
  const std::string path = WideToNative(fontFile);
  struct stat identity {};
  // Not remembered when missing: the file may appear later, and asking again costs one failed stat.
  // Only a regular file is read: fontconfig would wait forever on a pipe of the font's name.
  if (path.empty() || stat(path.c_str(), &identity) != 0 || !S_ISREG(identity.st_mode)) return kFallbackFamily;
  const std::pair<unsigned long long, unsigned long long> key{identity.st_dev, identity.st_ino};
  // The process's configuration, which Pango loads anyway: one of our own would read the
  // system's configuration and font caches a second time. Asking the font map for it
  // waits until Pango's thread has loaded it.
  pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(fontMap_));
  FcConfig* current = FcConfigGetCurrent();
  AddedFont& added = AddedFonts()[key];
  if (added.config == current) return added.family;
  added.family = FirstFamily(path);
  if (added.family.empty() || !FcConfigAppFontAddFile(current, reinterpret_cast<const FcChar8*>(path.c_str())))
    added.family = kFallbackFamily;
  else
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
  if (added.config != nullptr) FcConfigDestroy(added.config);
  added.config = FcConfigReference(current);
  return added.family;
}

namespace {

// One run drawn through `cr`, whose clip it sets and then drops again.
void DrawRun(cairo_t* cr, PangoContext* context, const std::string& family, const TextRun& run, const Picture& target) {
  const Rect& layout = run.layout;
  const TextStyle& style = run.style;
  PangoLayout* pango = pango_layout_new(context);

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family.c_str());
  pango_font_description_set_absolute_size(font, static_cast<double>(style.emSizePixels) * PANGO_SCALE);
  pango_layout_set_font_description(pango, font);
  pango_font_description_free(font);

  // A side of zero (or less) is unbounded: no wrapping, no clipping along it, and
  // the text is aligned and centred on the rectangle's edge.
  // Sides are taken in 64 bits and the layout width held to what pango's int takes, for any rectangle.
  const int64_t width = int64_t{layout.right} - layout.left;
  const int64_t height = int64_t{layout.bottom} - layout.top;
  const bool bounded = width > 0;
  pango_layout_set_width(pango, bounded ? static_cast<int>(std::min<int64_t>(width * PANGO_SCALE, G_MAXINT)) : -1);
  pango_layout_set_wrap(pango, PANGO_WRAP_WORD_CHAR);
  const PangoAlignment alignment = style.align == TextAlign::kCenter ? PANGO_ALIGN_CENTER
                                   : style.align == TextAlign::kFar  ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT;
  pango_layout_set_alignment(pango, alignment);
  const std::string utf8 = Utf16ToUtf8(run.text);
  pango_layout_set_text(pango, utf8.c_str(), static_cast<int>(utf8.size()));

  PangoRectangle logical{};
  pango_layout_get_pixel_extents(pango, nullptr, &logical);
  double x = layout.left;
  if (!bounded)
    x -= style.align == TextAlign::kCenter ? logical.width / 2.0 : style.align == TextAlign::kFar ? logical.width : 0;
  const double y = layout.top + (static_cast<double>(std::max<int64_t>(height, 0)) - logical.height) / 2.0 - logical.y;

  const double clipLeft = bounded ? layout.left : 0;
  const double clipWidth = bounded ? static_cast<double>(width) : target.Width();
  const double clipTop = height > 0 ? layout.top : 0;
  const double clipHeight = height > 0 ? static_cast<double>(height) : target.Height();
  cairo_save(cr);
  cairo_rectangle(cr, clipLeft, clipTop, clipWidth, clipHeight);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, (style.colorRef & 0xFF) / 255.0, ((style.colorRef >> 8) & 0xFF) / 255.0,
                       ((style.colorRef >> 16) & 0xFF) / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, pango);
  cairo_restore(cr);
  g_object_unref(pango);
}

}  // namespace

void LinuxTextRenderer::RenderTexts(Picture& target, const std::vector<TextRun>& runs) {
  if (target.IsEmpty() || runs.empty()) return;
  LoadFonts();
  cairo_surface_t* surface = cairo_image_surface_create_for_data(target.Data(), CAIRO_FORMAT_ARGB32, target.Width(),
                                                                 target.Height(), target.Stride());
  cairo_t* cr = cairo_create(surface);
  pango_cairo_update_context(cr, pageContext_);
  // Runs of one paint mostly share their font file: its family is looked up once.
  const WString* familyFile = nullptr;
  std::string family;
  for (const TextRun& run : runs) {
    if (run.text.empty()) continue;
    if (familyFile == nullptr || *familyFile != run.style.fontFile) {
      family = FamilyOf(run.style.fontFile);
      familyFile = &run.style.fontFile;
    }
    DrawRun(cr, pageContext_, family, run, target);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

// As GetTextExtentPoint32W measures: each character's advance in whole pixels,
// added up, without shaping or kerning. Only the face's character map and
// advances are read: a layout would also read its whole substitution and
// positioning tables, and keep them resident (some 0.5 MB for the light face
// the window buttons' captions are measured in, which nothing draws).
int LinuxTextRenderer::MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) {
  LoadFonts();
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, Utf16ToUtf8(faceName).c_str());
  pango_font_description_set_absolute_size(description, static_cast<double>(height) * PANGO_SCALE);
  pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
  PangoFont* font = pango_context_load_font(captionContext_, description);
  pango_font_description_free(description);
  if (font == nullptr) return 0;
  // Owned by the font; its advances are in Pango units.
  hb_font_t* face = pango_font_get_hb_font(font);
  const std::string utf8 = Utf16ToUtf8(text);
  int width = 0;
  for (const char* c = utf8.data(); c < utf8.data() + utf8.size(); c = g_utf8_next_char(c)) {
    // A character the face lacks takes the missing glyph's advance.
    hb_codepoint_t glyph = 0;
    hb_font_get_nominal_glyph(face, g_utf8_get_char(c), &glyph);
    width += PANGO_PIXELS(hb_font_get_glyph_h_advance(face, glyph));
  }
  g_object_unref(font);
  return width;
}
