// Writes the default skin: skin.ini and every picture it names, drawn with cairo.
// Usage: skin_generator <skin folder> <program icon folder>. The font and its licence are copied by
// tools/skin/generate.sh.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "skin_layout.h"

namespace {

// Channels run from 0 to 1, as cairo takes them. Three values give an opaque colour, because alpha
// defaults to 1.
struct Rgba {
  double r, g, b, a = 1.0;
};

constexpr Rgba kAccent{0.20, 0.55, 1.00};
constexpr Rgba kAccentLight{0.36, 0.66, 1.00};
constexpr Rgba kAccentDark{0.13, 0.42, 0.82};
// Faces a white focus outline lies on: each of a relative luminance of at most
// 0.30, so white reaches (1 + 0.05) / (0.30 + 0.05) = 3:1 against them.
constexpr Rgba kFaceTop{0.16, 0.47, 0.92};
constexpr Rgba kFaceBottom{0.12, 0.40, 0.84};
// The lightest of the three faces: its relative luminance is about 0.25, so white reaches about
// 1.05 / 0.30 = 3.5:1.
constexpr Rgba kFaceOverTop{0.22, 0.53, 0.98};
constexpr Rgba kIcon{0.62, 0.66, 0.72};
constexpr Rgba kWhite{1, 1, 1};

// The skin folder, without a closing slash. main sets it before the first drawing, since Picture
// and SkinIni build their paths from it.
std::string g_folder;

void Set(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Only builds the path; the caller fills or strokes it. The arcs run clockwise from the top right
// corner, cairo joins them with straight sides, and closing the path draws the top edge. The
// radius must not exceed half the shorter side, or the corners overlap.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without a new sub-path, cairo would draw a line from the current point to the first arc. It
  // also lets several rectangles share one path, as the ear cups in DrawMark do.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Writes `name` at w x h and its twin for screens of twice the density,
// "name@2x.png" at 2w x 2h, from the same drawing.
void Picture(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& draw) {
  const std::string twin = name.substr(0, name.rfind('.')) + "@2x" + name.substr(name.rfind('.'));
  for (const int scale : {1, 2}) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
    cairo_t* cr = cairo_create(surface);
    // The callback draws in 1x coordinates at both densities. It runs twice, each time on a new
    // context, so line widths, dashes and colours do not carry over, and it must draw the same
    // thing both times.
    cairo_scale(cr, scale, scale);
    draw(cr);
    cairo_destroy(cr);
    const std::string path = g_folder + "/" + (scale == 1 ? name : twin);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
    cairo_surface_destroy(surface);
  }
}

// Later layers cover earlier ones. The glow reaches up to y = 136 - 150 = -14, so the title strip
// has to be painted after it to stay evenly dark.
void Background() {
  Picture("background.png", skin::kWidth, skin::kHeight, [](cairo_t* cr) {
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, skin::kHeight);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.125, 0.141, 0.169);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.082, 0.094, 0.114);
    cairo_set_source(cr, body);
    cairo_paint(cr);
    // The context holds its own reference to the pattern while it is the source, so ours can be
    // dropped here.
    cairo_pattern_destroy(body);
    // A soft accent glow behind the device picture's place.
    cairo_pattern_t* glow = cairo_pattern_create_radial(96, 136, 10, 96, 136, 150);
    cairo_pattern_add_color_stop_rgba(glow, 0, kAccent.r, kAccent.g, kAccent.b, 0.10);
    cairo_pattern_add_color_stop_rgba(glow, 1, kAccent.r, kAccent.g, kAccent.b, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // Title strip: the drag area.
    cairo_set_source_rgb(cr, 0.067, 0.078, 0.094);
    cairo_rectangle(cr, 0, 0, skin::kWidth, skin::kTitleHeight);
    cairo_fill(cr);
    cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, skin::kWidth, 0);
    cairo_pattern_add_color_stop_rgba(line, 0, kAccent.r, kAccent.g, kAccent.b, 0.9);
    cairo_pattern_add_color_stop_rgba(line, 0.6, kAccent.r, kAccent.g, kAccent.b, 0.25);
    cairo_pattern_add_color_stop_rgba(line, 1, kAccent.r, kAccent.g, kAccent.b, 0.0);
    cairo_set_source(cr, line);
    // The accent line takes the last two pixel rows of the title strip, fading from left to right.
    cairo_rectangle(cr, 0, skin::kTitleHeight - 2, skin::kWidth, 2);
    cairo_fill(cr);
    // Footer separator.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_rectangle(cr, 20, skin::kFooterTop, skin::kWidth - 40, 1);
    cairo_fill(cr);
    // A one-pixel frame inside the window's edge.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, skin::kWidth - 2, skin::kHeight - 2);
    cairo_stroke(cr);
  });
}

// Draws the button faces and, as separate pictures, the minimise and close icons that lie on them.
// Normal and disabled faces have alpha 0: their files exist but are fully transparent.
void WindowButtons() {
  const std::map<std::string, double> faces = {{"normal", 0.0}, {"over", 0.10}, {"down", 0.18}, {"disable", 0.0}};
  // The lambda copies alpha through an init-capture, because before C++20 a structured binding
  // cannot be captured by its plain name.
  for (const auto& [state, alpha] : faces)
    Picture("btnPng_" + state + ".png", 32, 32, [alpha = alpha](cairo_t* cr) {
      RoundedRect(cr, 2, 2, 28, 28, 6);
      cairo_set_source_rgba(cr, 1, 1, 1, alpha);
      cairo_fill(cr);
    });
  // The window buttons carry a one-blank caption, so their icons are placed
  // from its width: at x = (32 - 32 - blank) / 2 - 3, about 5 pixels left of
  // the button's edge. The glyphs are drawn that much right of the icon's centre.
  constexpr double kGlyphCentre = 21;
  const std::map<std::string, Rgba> icons = {
      {"normal", kIcon}, {"over", kWhite}, {"down", {0.85, 0.88, 0.92}}, {"disable", {0.35, 0.37, 0.40}}};
  for (const auto& [state, colour] : icons) {
    Picture("min_" + state + ".png", 32, 32, [colour = colour](cairo_t* cr) {
      Set(cr, colour);
      cairo_set_line_width(cr, 2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // The stroke runs from x = 16 to 26 around the glyph centre 21, and the round caps add one
      // pixel at each end.
      cairo_move_to(cr, kGlyphCentre - 5, 17);
      cairo_line_to(cr, kGlyphCentre + 5, 17);
      cairo_stroke(cr);
    });
    Picture("close_" + state + ".png", 32, 32, [colour = colour, state = state](cairo_t* cr) {
      // The close cross turns red under the pointer and when pressed; the other two states keep
      // the colour from the table.
      Set(cr, state == "over" || state == "down" ? Rgba{0.96, 0.36, 0.38} : colour);
      cairo_set_line_width(cr, 2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // Both diagonals span 9 pixels, x from 16.5 to 25.5 and y from 11.5 to 20.5, so the cross is
      // centred on (21, 16).
      cairo_move_to(cr, kGlyphCentre - 4.5, 11.5);
      cairo_line_to(cr, kGlyphCentre + 4.5, 20.5);
      cairo_move_to(cr, kGlyphCentre + 4.5, 11.5);
      cairo_line_to(cr, kGlyphCentre - 4.5, 20.5);
      cairo_stroke(cr);
    });
  }
}

// Draws a vertical gradient from top to bottom colour with a one-pixel edge. Capturing by
// reference is fine here because Picture calls the drawing before it returns.
void FilledButton(const std::string& name, int w, int h, const Rgba& top, const Rgba& bottom, const Rgba& edge) {
  Picture(name, w, h, [&](cairo_t* cr) {
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(fill, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(fill, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    // Inset by one pixel, so the edge stroke, which reaches half a pixel to either side of the
    // path, is not cut off by the picture's border.
    RoundedRect(cr, 1, 1, w - 2, h - 2, 8);
    cairo_set_source(cr, fill);
    // Keeps the path for the edge stroke below; a plain cairo_fill would clear it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    Set(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
}

// The accent faces are dark enough for a white focus outline and white captions
// to reach 3:1 against every pixel of them.
void BigButtons() {
  const int w = skin::kBigButton.w, h = skin::kBigButton.h;
  FilledButton("button_normal.png", w, h, kFaceTop, kFaceBottom, {0.30, 0.60, 1.0, 0.9});
  FilledButton("button_over.png", w, h, kFaceOverTop, kFaceTop, {0.45, 0.70, 1.0, 1.0});
  FilledButton("button_down.png", w, h, kAccentDark, kAccentDark, {0.2, 0.5, 0.9, 1.0});
  FilledButton("button_disable.png", w, h, {0.24, 0.26, 0.30}, {0.20, 0.22, 0.25}, {0.30, 0.32, 0.36, 1.0});
  // These faces are white at low alpha, so the background shows through and the states differ
  // mainly in how much they lighten it.
  FilledButton("buttonalt_normal.png", w, h, {1, 1, 1, 0.08}, {1, 1, 1, 0.05}, {1, 1, 1, 0.22});
  FilledButton("buttonalt_over.png", w, h, {1, 1, 1, 0.16}, {1, 1, 1, 0.11}, {1, 1, 1, 0.40});
  FilledButton("buttonalt_down.png", w, h, {1, 1, 1, 0.04}, {1, 1, 1, 0.04}, {1, 1, 1, 0.30});
  FilledButton("buttonalt_disable.png", w, h, {1, 1, 1, 0.03}, {1, 1, 1, 0.03}, {1, 1, 1, 0.10});
}

void FileButton() {
  // In each pair the first colour fills the face and the second draws its dashed border.
  const int w = skin::kFileButton.w, h = skin::kFileButton.h;
  const std::map<std::string, std::pair<Rgba, Rgba>> states = {{"normal", {{0, 0, 0, 0.25}, {1, 1, 1, 0.22}}},
                                                               {"over", {{0, 0, 0, 0.32}, kAccentLight}},
                                                               {"down", {{0, 0, 0, 0.42}, kAccent}},
                                                               {"disable", {{0, 0, 0, 0.15}, {1, 1, 1, 0.08}}}};
  for (const auto& [state, colours] : states)
    Picture("filebtn_" + state + ".png", w, h, [&, colours = colours](cairo_t* cr) {
      RoundedRect(cr, 1, 1, w - 2, h - 2, 8);
      Set(cr, colours.first);
      cairo_fill_preserve(cr);
      const double dash[] = {6, 4};
      // Dashes of 6 with gaps of 4; the 2 is the number of array entries and the 0 the starting
      // offset.
      cairo_set_dash(cr, dash, 2, 0);
      Set(cr, colours.second);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    });
}

void Slider() {
  const int w = skin::kSlider.w, h = skin::kSlider.h;
  auto track = [w, h](const std::string& name, const Rgba& colour) {
    Picture(name, w, h, [&](cairo_t* cr) {
      // The bar is 8 high and centred: it starts 4 above the middle, and the radius 4 makes its
      // ends half circles.
      RoundedRect(cr, 2, h / 2.0 - 4, w - 4, 8, 4);
      Set(cr, colour);
      cairo_fill(cr);
    });
  };
  track("progress_normal.png", {1, 1, 1, 0.14});  // right of the thumb: still to do
  track("progress_over.png", {1, 1, 1, 0.14});
  track("progress_down.png", kAccent);  // left of the thumb: done
  track("progress_disable.png", {1, 1, 1, 0.06});
  // A dark blue knob in an accent ring; the focus outline crosses both.
  const std::map<std::string, std::pair<Rgba, Rgba>> knobs = {{"normal", {{0.10, 0.36, 0.78}, kAccent}},
                                                              {"over", {{0.14, 0.42, 0.86}, kFaceOverTop}},
                                                              {"down", {{0.08, 0.30, 0.68}, kAccentDark}},
                                                              {"disable", {{0.24, 0.26, 0.30}, {0.35, 0.37, 0.40}}}};
  for (const auto& [state, colours] : knobs)
    Picture("progress_bar_" + state + ".png", skin::kThumb, skin::kThumb, [colours = colours](cairo_t* cr) {
      const double c = skin::kThumb / 2.0;
      // The radius leaves room for half of the 3-wide ring, whose outer edge then just touches the
      // picture's border at distance c.
      cairo_arc(cr, c, c, c - 1.5, 0, 2 * M_PI);
      Set(cr, colours.first);
      cairo_fill_preserve(cr);
      Set(cr, colours.second);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    });
}

// The program's mark, a headset on an accent tile, drawn for a tile of 28 pixels.
void DrawMark(cairo_t* cr) {
  // The caller scales the context so that these 28 units fill its picture; all the coordinates
  // below depend on that.
  const double s = 28;
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, s, s);
  cairo_pattern_add_color_stop_rgb(fill, 0, kAccentLight.r, kAccentLight.g, kAccentLight.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, kAccentDark.r, kAccentDark.g, kAccentDark.b);
  RoundedRect(cr, 0, 0, s, s, 7);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  // A headband and two ear cups in white.
  Set(cr, kWhite);
  cairo_set_line_width(cr, 2.4);
  // With y growing downwards, pi to 2 pi is the upper half: the band runs from (6, 16) over the
  // top at y = 8 to (22, 16).
  cairo_arc(cr, s / 2.0, s / 2.0 + 2, 8, M_PI, 2 * M_PI);
  cairo_stroke(cr);
  // The cups cover x 5 to 10 and 18 to 23, mirrored about the middle 14, and hide both ends of the
  // band. One fill paints them together.
  RoundedRect(cr, 5, 15, 5, 8, 2);
  RoundedRect(cr, s - 10, 15, 5, 8, 2);
  cairo_fill(cr);
}

void Logo() {
  // The mark is square, so the width alone sets the size of the picture.
  const int s = skin::kLogo.w;
  Picture("logo.png", s, s, [s](cairo_t* cr) {
    cairo_scale(cr, s / 28.0, s / 28.0);
    DrawMark(cr);
  });
}

// The program's icon: a PNG for the Linux window and an .ico whose images are
// PNG-compressed, as Windows reads them since Vista.
void ProgramIcon(const std::string& folder) {
  // The order here is the order in the .ico: sizes[i] describes images[i] in the directory below.
  const int sizes[] = {16, 24, 32, 48, 64, 256};
  std::vector<std::string> images;
  for (int size : sizes) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / 28.0, size / 28.0);
    DrawMark(cr);
    cairo_destroy(cr);
    std::string png;
    // The PNG goes to memory because the directory, which precedes the image data, needs each
    // length. Cairo may deliver it in several pieces, hence the append.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
          static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
          return CAIRO_STATUS_SUCCESS;
        },
        &png);
    // The largest image is also saved as a PNG file of its own.
    if (size == 256) cairo_surface_write_to_png(surface, (folder + "/HT40QUpdater.png").c_str());
    cairo_surface_destroy(surface);
    images.push_back(png);
  }
  std::string ico;
  // Writes the low byte first whatever the host's byte order, as the .ico format requires: 0x0120
  // becomes 0x20, 0x01.
  const auto put16 = [&](unsigned v) { ico += static_cast<char>(v & 0xFF), ico += static_cast<char>(v >> 8 & 0xFF); };
  const auto put32 = [&](unsigned v) { put16(v & 0xFFFF), put16(v >> 16); };
  // The file header: a reserved zero, type 1 for an icon, and the number of images.
  put16(0), put16(1), put16(static_cast<unsigned>(images.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per image: with six images at
  // 6 + 96 = 102.
  unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const unsigned size = static_cast<unsigned>(sizes[i]) % 256;  // 0 stands for 256
    // Width, height, then a zero colour count, as there is no palette, and a reserved zero.
    ico += static_cast<char>(size), ico += static_cast<char>(size), ico += '\0', ico += '\0';
    // One plane, 32 bits per pixel, the length of the image and its position from the start of the
    // file.
    put16(1), put16(32), put32(static_cast<unsigned>(images[i].size())), put32(offset);
    offset += static_cast<unsigned>(images[i].size());
  }
  // The images must follow in directory order without gaps, or the offsets written above point to
  // the wrong bytes.
  for (const std::string& image : images) ico += image;
  // Binary mode matters: translating line ends would change image bytes and shift the offsets.
  std::ofstream(folder + "/HT40QUpdater.ico", std::ios::binary) << ico;
}

void Headset() {
  const int s = skin::kDevice.w;
  Picture("headset.png", s, s, [s](cairo_t* cr) {
    // Drawn for a 128-pixel picture and scaled to the skin's size.
    cairo_scale(cr, s / 128.0, s / 128.0);
    const double c = 64;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Headband.
    cairo_set_source_rgb(cr, 0.80, 0.84, 0.90);
    cairo_set_line_width(cr, 9);
    // A little less than the upper half circle around (64, 70). Its ends near x = 24 and 104 are
    // covered by the ear cups painted later.
    cairo_arc(cr, c, c + 6, 40, M_PI * 1.02, M_PI * 1.98);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.25, 0.28, 0.33);
    cairo_set_line_width(cr, 3);
    // The dark line follows the same curve but is 3 wide on a band of 9 and stops earlier, so the
    // light band frames it.
    cairo_arc(cr, c, c + 6, 40, M_PI * 1.15, M_PI * 1.85);
    cairo_stroke(cr);
    // Ear cups.
    for (double x : {c - 44.0, c + 28.0}) {
      // The gradient lies in picture coordinates, so each cup needs its own, starting at its x, to
      // be shaded alike. The cups cover 20 to 36 and 92 to 108, mirrored about 64.
      cairo_pattern_t* fill = cairo_pattern_create_linear(x, 0, x + 16, 0);
      cairo_pattern_add_color_stop_rgb(fill, 0, 0.86, 0.89, 0.94);
      cairo_pattern_add_color_stop_rgb(fill, 1, 0.58, 0.63, 0.70);
      RoundedRect(cr, x, c - 2, 16, 42, 7);
      cairo_set_source(cr, fill);
      cairo_fill(cr);
      cairo_pattern_destroy(fill);
      // The accent strip is centred in the cup: 5 + 6 + 5 = 16.
      RoundedRect(cr, x + 5, c + 6, 6, 26, 3);
      Set(cr, kAccent);
      cairo_fill(cr);
    }
    // Microphone boom.
    cairo_set_source_rgb(cr, 0.70, 0.74, 0.80);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, c - 36, c + 34);
    // The boom starts on the left cup at (28, 98) and ends at (62, 114), inside the microphone dot
    // drawn over it.
    cairo_curve_to(cr, c - 32, c + 52, c - 14, c + 54, c - 2, c + 50);
    cairo_stroke(cr);
    cairo_arc(cr, c, c + 49, 4, 0, 2 * M_PI);
    Set(cr, kAccent);
    cairo_fill(cr);
  });
}

void Dongle() {
  const int s = skin::kDevice.w;
  Picture("dongle.png", s, s, [s](cairo_t* cr) {
    // Drawn for a 128-pixel picture and scaled to the skin's size.
    cairo_scale(cr, s / 128.0, s / 128.0);
    const double c = 64;
    // Moving the origin to the centre first makes the rotation turn the dongle about the middle of
    // the picture. The plug, at negative y, then points to the upper left.
    cairo_translate(cr, c, c);
    cairo_rotate(cr, -M_PI / 4);
    // USB plug.
    cairo_set_source_rgb(cr, 0.72, 0.76, 0.82);
    cairo_rectangle(cr, -13, -56, 26, 28);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.30, 0.33, 0.38);
    cairo_rectangle(cr, -7, -50, 5, 5);
    cairo_rectangle(cr, 2, -50, 5, 5);
    cairo_fill(cr);
    // Body.
    cairo_pattern_t* fill = cairo_pattern_create_linear(-20, 0, 20, 0);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.26, 0.29, 0.34);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.16, 0.18, 0.22);
    // Painted after the plug, whose lower end at y = -28 reaches under the body's top at -30, so
    // no gap shows between them.
    RoundedRect(cr, -20, -30, 40, 84, 9);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Status light and a wireless mark.
    cairo_arc(cr, 0, 36, 4, 0, 2 * M_PI);
    Set(cr, kAccentLight);
    cairo_fill(cr);
    Set(cr, kAccentLight);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double r : {7.0, 13.0}) {
      // Quarter arcs around (0, 14) that bulge towards the plug. Each is stroked by itself, which
      // clears the path, so no line joins the two.
      cairo_arc(cr, 0, 14, r, M_PI * 1.25, M_PI * 1.75);
      cairo_stroke(cr);
    }
  });
}

// Entries of the two sections named first are plain text. Others carry their place: name A, box
// 10, 20, 30, 40 and text Go give "A,10,20,30,40,Go,FALSE" in MAIN, and a final 0 instead of FALSE
// elsewhere.
std::string Value(const skin::Entry& e) {
  if (e.section == "GLOBAL" || e.section == "MAINSCREENNEW") return e.text;
  const std::string box = std::to_string(e.box.x) + "," + std::to_string(e.box.y) + "," + std::to_string(e.box.w) +
                          "," + std::to_string(e.box.h);
  return e.name + "," + box + "," + e.text + (e.section == "MAIN" ? ",FALSE" : ",0");
}

void SkinIni() {
  // Binary mode keeps the written \r\n as it is; text mode on Windows would turn it into \r\r\n.
  std::ofstream ini(g_folder + "/skin.ini", std::ios::binary);
  ini << "; Corvane HT40Q default skin. Generated by tools/skin/generate.sh; edit tools/skin/skin_layout.h.\r\n";
  ini << "; Places are: name,x,y,width,height,text,last field. Line breaks in a text: \\r\\n\r\n";
  std::string section;
  for (const auto& e : skin::Entries()) {
    // A heading is written whenever the section differs from the previous entry's, so entries of
    // one section must stand together or its heading is repeated. The first heading gets no blank
    // line before it.
    if (e.section != section) {
      ini << (section.empty() ? "" : "\r\n") << "[" << e.section << "]\r\n";
      section = e.section;
    }
    ini << e.key << "=" << Value(e) << "\r\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <skin folder> <program icon folder>\n", argv[0]);
    return 2;
  }
  // Must precede the drawing calls, which write into this folder. Both folders must exist already,
  // as nothing here creates them.
  g_folder = argv[1];
  Background();
  WindowButtons();
  BigButtons();
  FileButton();
  Slider();
  Logo();
  Headset();
  Dongle();
  SkinIni();
  // The icons go to the second folder, which is passed along and does not touch g_folder.
  ProgramIcon(argv[2]);
  return 0;
}
