// The yardstick of the start measurement: an undecorated GTK 3 window of the
// given size and title that paints one colour and nothing else.
// Usage: empty_window_gtk TITLE WIDTH HEIGHT RRGGBB
#include <gtk/gtk.h>

#include <cstdlib>

namespace {

gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer colour) {
  (void)widget;
  const unsigned long rgb = *static_cast<const unsigned long*>(colour);
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  cairo_paint(cr);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv) || argc != 5) return 2;
  unsigned long colour = strtoul(argv[4], nullptr, 16);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), argv[1]);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  GtkWidget* canvas = gtk_drawing_area_new();
  gtk_widget_set_size_request(canvas, atoi(argv[2]), atoi(argv[3]));
  gtk_container_add(GTK_CONTAINER(window), canvas);
  g_signal_connect(canvas, "draw", G_CALLBACK(OnDraw), &colour);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
