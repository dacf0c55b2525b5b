#include "platform/linux/named_window.h"

#include <gtk/gtk-a11y.h>

namespace {

const char kReaderNameKey[] = "updater-reader-name";
// Set on the window once its accessible object exists, which must hear of a new name.
const char kAccessibleMadeKey[] = "updater-accessible-made";

}  // namespace

struct UpdaterWindow {
  GtkWindow parent;
};
struct UpdaterWindowClass {
  GtkWindowClass parent_class;
};
G_DEFINE_TYPE(UpdaterWindow, updater_window, GTK_TYPE_WINDOW)

struct UpdaterWindowAccessible {
  GtkWindowAccessible parent;
};
struct UpdaterWindowAccessibleClass {
  GtkWindowAccessibleClass parent_class;
};
G_DEFINE_TYPE(UpdaterWindowAccessible, updater_window_accessible, GTK_TYPE_WINDOW_ACCESSIBLE)

static void updater_window_init(UpdaterWindow*) {}
static void updater_window_class_init(UpdaterWindowClass* klass) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), updater_window_accessible_get_type());
}

static void updater_window_accessible_init(UpdaterWindowAccessible*) {}

static void updater_window_accessible_initialize(AtkObject* object, gpointer widget) {
  ATK_OBJECT_CLASS(updater_window_accessible_parent_class)->initialize(object, widget);
  g_object_set_data(G_OBJECT(widget), kAccessibleMadeKey, object);
}

static const gchar* updater_window_accessible_get_name(AtkObject* object) {
  GtkWidget* window = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
  const auto* name = window == nullptr
                         ? nullptr
                         : static_cast<const std::string*>(g_object_get_data(G_OBJECT(window), kReaderNameKey));
  if (name != nullptr) return name->c_str();
  return ATK_OBJECT_CLASS(updater_window_accessible_parent_class)->get_name(object);
}

static void updater_window_accessible_class_init(UpdaterWindowAccessibleClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->initialize = updater_window_accessible_initialize;
  object->get_name = updater_window_accessible_get_name;
}

GtkWidget* NewNamedWindow() {
  return GTK_WIDGET(g_object_new(updater_window_get_type(), "type", GTK_WINDOW_TOPLEVEL, nullptr));
}

void SetReaderName(GtkWidget* window, const std::string& name) {
  g_object_set_data_full(G_OBJECT(window), kReaderNameKey, new std::string(name),
                         [](gpointer value) { delete static_cast<std::string*>(value); });
  if (auto* accessible = static_cast<GObject*>(g_object_get_data(G_OBJECT(window), kAccessibleMadeKey)))
    g_object_notify(accessible, "accessible-name");
}
