/* The floor of the start measurement (tests/e2e/measure.sh): the least GTK 3
   program that shows the program's first page, the default skin's main page,
   through the libraries the program draws it with: gdk-pixbuf decodes the
   pictures, Pango and cairo draw the texts in the skin's font file, added to
   fontconfig's current configuration, with the program's font options. The
   page is composed in one image and shown in an undecorated, fixed-size window
   of the program's title and size, centred in the work area as the program's.

   It leaves out all the program does besides: no skin file is read (the places
   below are the default skin's, from skins/skin.ini), no log, no single-instance
   lock, no device watch or presence library, no accessibility, no window icon,
   no input, no second density, no pictures of states the first frame does not
   show.

   Written in the common part of C and C++ and built as both (first_page_gtk and
   first_page_gtk_cxx): the same program with and without the C++ runtime shows
   what that runtime costs. Usage: first_page_gtk SKINS_FOLDER TITLE */
#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "default_first_page.h"

static const char* const kFamily = "DejaVu Sans"; /* the family of skins/Fonts/DejaVuSans.ttf */
static const Place kWindow = {0, 0, kWidth, kHeight};

typedef struct {
  GdkPixbuf* background;
  GdkPixbuf* logo;
  GdkPixbuf* buttonFace; /* the minimise and close buttons' shared face */
  GdkPixbuf* minimizeIcon;
  GdkPixbuf* closeIcon;
  GdkPixbuf* nextDisabled;
  PangoContext* context;
  cairo_surface_t* frame;
} Page;

static GdkPixbuf* Load(const char* folder, const char* name) {
  gchar* path = g_build_filename(folder, name, NULL);
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(path, NULL);
  g_free(path);
  return picture;
}

static void Blend(cairo_t* cr, GdkPixbuf* picture, Place clip, int x, int y) {
  if (picture == NULL) return;
  cairo_save(cr);
  cairo_rectangle(cr, clip.x, clip.y, clip.w, clip.h);
  cairo_clip(cr);
  gdk_cairo_set_source_pixbuf(cr, picture, x, y);
  cairo_paint(cr);
  cairo_restore(cr);
}

/* One line in its rectangle, vertically centred on its logical extents, as the program lays texts out. */
static void DrawText(cairo_t* cr, PangoContext* context, const PageText* text, PangoAlignment alignment) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_new();
  PangoRectangle logical = {0, 0, 0, 0};
  pango_font_description_set_family(font, kFamily);
  pango_font_description_set_absolute_size(font, text->size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_width(layout, text->place.w * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout, alignment);
  pango_layout_set_text(layout, text->text, -1);
  pango_layout_get_pixel_extents(layout, NULL, &logical);
  cairo_save(cr);
  cairo_rectangle(cr, text->place.x, text->place.y, text->place.w, text->place.h);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, ((text->rgb >> 16) & 0xFF) / 255.0, ((text->rgb >> 8) & 0xFF) / 255.0,
                       (text->rgb & 0xFF) / 255.0);
  cairo_move_to(cr, text->place.x, text->place.y + (text->place.h - logical.height) / 2.0 - logical.y);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

static void Compose(Page* page) {
  cairo_t* cr;
  size_t i;
  page->frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cr = cairo_create(page->frame);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  Blend(cr, page->background, kWindow, 0, 0);
  pango_cairo_update_context(cr, page->context);
  DrawText(cr, page->context, &kTexts[0], PANGO_ALIGN_LEFT);
  DrawText(cr, page->context, &kTexts[1], PANGO_ALIGN_LEFT);
  Blend(cr, page->logo, kLogo, kLogo.x, kLogo.y);
  for (i = 2; i < G_N_ELEMENTS(kTexts); ++i) DrawText(cr, page->context, &kTexts[i], PANGO_ALIGN_LEFT);
  Blend(cr, page->buttonFace, kMinimize, kMinimize.x, kMinimize.y);
  Blend(cr, page->minimizeIcon, kMinimize, kMinimize.x + kIconShift, kMinimize.y);
  Blend(cr, page->buttonFace, kClose, kClose.x, kClose.y);
  Blend(cr, page->closeIcon, kClose, kClose.x + kIconShift, kClose.y);
  Blend(cr, page->nextDisabled, kNext, kNext.x, kNext.y);
  DrawText(cr, page->context, &kNextCaption, PANGO_ALIGN_CENTER);
  cairo_destroy(cr);
}

static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  Page* page = (Page*)data;
  (void)widget;
  if (page->frame == NULL) Compose(page);
  cairo_set_source_surface(cr, page->frame, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

/* The skin's font file in the process's fontconfig configuration, which Pango uses. */
static PangoContext* PageContext(const char* skins) {
  PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  gchar* fontFile = g_build_filename(skins, "Fonts", "DejaVuSans.ttf", NULL);
  PangoContext* context;
  cairo_font_options_t* options;
  pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(map));
  if (FcConfigAppFontAddFile(FcConfigGetCurrent(), (const FcChar8*)fontFile))
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
  g_free(fontFile);
  context = pango_font_map_create_context(map);
  options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  return context;
}

int main(int argc, char** argv) {
  Page page;
  GtkWidget* window;
  GtkWidget* canvas;
  GdkDisplay* display;
  GdkMonitor* monitor;
  if (!gtk_init_check(&argc, &argv) || argc != 3) return 2;
  page.background = Load(argv[1], "background.png");
  page.logo = Load(argv[1], "logo.png");
  page.buttonFace = Load(argv[1], "btnPng_normal.png");
  page.minimizeIcon = Load(argv[1], "min_normal.png");
  page.closeIcon = Load(argv[1], "close_normal.png");
  page.nextDisabled = Load(argv[1], "button_disable.png");
  page.context = PageContext(argv[1]);
  page.frame = NULL;

  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), argv[2]);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  canvas = gtk_drawing_area_new();
  gtk_widget_set_size_request(canvas, kWidth, kHeight);
  gtk_container_add(GTK_CONTAINER(window), canvas);
  g_signal_connect(canvas, "draw", G_CALLBACK(OnDraw), &page);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  display = gtk_widget_get_display(window);
  monitor = gdk_display_get_primary_monitor(display);
  if (monitor == NULL) monitor = gdk_display_get_monitor(display, 0);
  if (monitor != NULL) {
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    gtk_window_move(GTK_WINDOW(window), area.x + (area.width - kWidth) / 2, area.y + (area.height - kHeight) / 2);
  }
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
