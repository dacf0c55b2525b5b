#include "platform/linux/window.h"

#include <cmath>
#include <memory>

#include "platform/linux/file_filter.h"
#include "platform/linux/named_window.h"

namespace {

Modifiers ModifiersOf(guint state) {
  Modifiers modifiers;
  modifiers.shift = (state & GDK_SHIFT_MASK) != 0;
  modifiers.ctrl = (state & GDK_CONTROL_MASK) != 0;
  modifiers.alt = (state & GDK_MOD1_MASK) != 0;
  return modifiers;
}

Key KeyOf(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Escape: return Key::kEscape;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: return Key::kReturn;
    case GDK_KEY_space: return Key::kSpace;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: return Key::kTab;
    case GDK_KEY_F1: return Key::kF1;
    case GDK_KEY_F4: return Key::kF4;
    default: return Key::kOther;
  }
}

// GDK queues its double-press report at once behind the press it completes.
bool DoublePressFollows() {
  GdkEvent* next = gdk_event_peek();
  const bool follows = next != nullptr && next->type == GDK_2BUTTON_PRESS;
  if (next != nullptr) gdk_event_free(next);
  return follows;
}

struct TimerData {
  LinuxWindowHost* host;
  WindowEvents* events;
  unsigned id;
};

}  // namespace

int LinuxWindowHost::RunModal(WindowEvents& events, int width, int height) {
  events_ = &events;
  result_ = -1;
  endRequested_ = false;
  width_ = width;
  height_ = height;

  window_ = NewNamedWindow();
  gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  canvas_ = accessible_.NewCanvas();
  accessible_.SetEvents(&events);
  density_ = DensityOf(window_);
  gtk_widget_set_size_request(canvas_, density_.units.ToDevice(width), density_.units.ToDevice(height));
  gtk_widget_set_can_focus(canvas_, TRUE);
  gtk_widget_add_events(canvas_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
  gtk_container_add(GTK_CONTAINER(window_), canvas_);

  g_signal_connect(canvas_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(canvas_, "notify::scale-factor", G_CALLBACK(OnScaleFactor), this);
  g_signal_connect(gtk_widget_get_settings(window_), "notify::gtk-xft-dpi", G_CALLBACK(OnFontResolution), this);
  g_signal_connect(canvas_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(canvas_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(canvas_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(canvas_, "leave-notify-event", G_CALLBACK(OnLeave), this);
  g_signal_connect(canvas_, "scroll-event", G_CALLBACK(OnScroll), this);
  g_signal_connect(canvas_, "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(OnKey), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(OnWindowState), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(OnFocus), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(OnFocus), this);

  events.OnCreate();
  events.OnInitDialog();

  loop_ = g_main_loop_new(nullptr, FALSE);
  if (!endRequested_) {
    gtk_widget_show_all(window_);
    gtk_widget_grab_focus(canvas_);
    g_main_loop_run(loop_);
  }
  g_main_loop_unref(loop_);
  loop_ = nullptr;

  for (const auto& timer : timers_) g_source_remove(timer.second);
  timers_.clear();
  g_signal_handlers_disconnect_by_data(gtk_widget_get_settings(window_), this);
  accessible_.SetEvents(nullptr);
  gtk_widget_destroy(window_);
  window_ = canvas_ = nullptr;
  events_ = nullptr;
  // Let the destruction reach the display before the caller goes on.
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  return result_;
}

void LinuxWindowHost::EndModal(int result) {
  result_ = result;
  endRequested_ = true;
  if (loop_ != nullptr) g_main_loop_quit(loop_);
}

void LinuxWindowHost::SetCaption(const WString& caption) {
  gtk_window_set_title(GTK_WINDOW(window_), Utf16ToUtf8(caption).c_str());
}

void LinuxWindowHost::SetAccessibleName(const WString& name) {
  if (window_ != nullptr) SetReaderName(window_, Utf16ToUtf8(name));
}

void LinuxWindowHost::ApplyProgramIcon() {
  GdkPixbuf* icon = gdk_pixbuf_new_from_file(WideToNative(iconPath_).c_str(), nullptr);
  if (icon == nullptr) return;
  // The sizes desktops show a window's icon at (title and task bars, switchers);
  // given ready, the toolkit has no large picture to scale and send at start.
  GList* icons = nullptr;
  for (const int side : {48, 32, 16})
    icons = g_list_append(icons, gdk_pixbuf_scale_simple(icon, side, side, GDK_INTERP_BILINEAR));
  gtk_window_set_icon_list(GTK_WINDOW(window_), icons);
  g_list_free_full(icons, g_object_unref);
  g_object_unref(icon);
}

void LinuxWindowHost::EnableTaskbarControls() {
  // An undecorated window still belongs on the taskbar, where the desktop
  // offers minimise and close for it.
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_NORMAL);
}

void LinuxWindowHost::MoveWindow(const Rect& screenRect) {
  width_ = screenRect.Width() > 0 ? screenRect.Width() : 0;
  height_ = screenRect.Height() > 0 ? screenRect.Height() : 0;
  ApplySize();
  gtk_window_move(GTK_WINDOW(window_), screenRect.left, screenRect.top);
}

// The logical client size in GTK's units at the density now.
void LinuxWindowHost::ApplySize() {
  density_ = DensityOf(window_);
  const int width = density_.units.ToDevice(width_);
  const int height = density_.units.ToDevice(height_);
  gtk_widget_set_size_request(canvas_, width, height);
  gtk_window_resize(GTK_WINDOW(window_), width > 0 ? width : 1, height > 0 ? height : 1);
  InvalidateAll();
}

void LinuxWindowHost::CenterOnScreen() {
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  gtk_window_move(GTK_WINDOW(window_), area.x + (area.width - density_.units.ToDevice(width_)) / 2,
                  area.y + (area.height - density_.units.ToDevice(height_)) / 2);
}

void LinuxWindowHost::Invalidate(const Rect& rect) {
  if (canvas_ == nullptr || rect.IsEmpty()) return;
  const Rect units = density_.UnitsCovering(rect);
  gtk_widget_queue_draw_area(canvas_, units.left, units.top, units.Width(), units.Height());
}

void LinuxWindowHost::InvalidateAll() {
  if (canvas_ != nullptr) gtk_widget_queue_draw(canvas_);
}

void LinuxWindowHost::SetTimer(unsigned id, unsigned periodMs) {
  KillTimer(id);
  auto* data = new TimerData{this, events_, id};
  timers_[id] = g_timeout_add_full(
      G_PRIORITY_DEFAULT, periodMs,
      [](gpointer raw) -> gboolean {
        auto* timer = static_cast<TimerData*>(raw);
        timer->events->OnTimer(timer->id);
        return G_SOURCE_CONTINUE;
      },
      data, [](gpointer raw) { delete static_cast<TimerData*>(raw); });
}

void LinuxWindowHost::KillTimer(unsigned id) {
  const auto found = timers_.find(id);
  if (found == timers_.end()) return;
  g_source_remove(found->second);
  timers_.erase(found);
}

void LinuxWindowHost::Post(std::function<void()> task) {
  // g_idle_add is safe from any thread; the task runs on the main loop's thread.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer raw) -> gboolean {
        (*static_cast<std::function<void()>*>(raw))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer raw) { delete static_cast<std::function<void()>*>(raw); });
}

void LinuxWindowHost::Minimize() { gtk_window_iconify(GTK_WINDOW(window_)); }

void LinuxWindowHost::Restore() {
  gtk_window_deiconify(GTK_WINDOW(window_));
  gtk_window_present(GTK_WINDOW(window_));
}

bool LinuxWindowHost::IsActive() { return window_ != nullptr && gtk_window_is_active(GTK_WINDOW(window_)); }

void LinuxWindowHost::BeginSystemMove() {
  if (pressButton_ == 0) return;
  gtk_window_begin_move_drag(GTK_WINDOW(window_), static_cast<gint>(pressButton_), static_cast<gint>(pressRootX_),
                             static_cast<gint>(pressRootY_), pressTime_);
}

void LinuxWindowHost::CapturePointer(bool capture) {
  if (canvas_ == nullptr || capture == grabbed_) return;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(canvas_));
  if (capture) {
    grabbed_ = gdk_seat_grab(seat, gtk_widget_get_window(canvas_), GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                             nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS;
  } else {
    gdk_seat_ungrab(seat);
    grabbed_ = false;
  }
}

void LinuxWindowHost::ShowMessage(const WString& text, const WString& caption, MessageIcon icon) {
  GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_MODAL,
                                             icon == MessageIcon::kError ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO,
                                             GTK_BUTTONS_OK, "%s", Utf16ToUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), Utf16ToUtf8(caption).c_str());
  // Readers name an alert by its accessible name, which GTK sets to the kind
  // of message ("Error"), not to the title the box shows.
  atk_object_set_name(gtk_widget_get_accessible(dialog), Utf16ToUtf8(caption).c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

WString LinuxWindowHost::OpenFileDialog(const FileDialogOptions& options) {
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new("Open", GTK_WINDOW(window_), GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  gtk_file_chooser_add_filter(
      GTK_FILE_CHOOSER(chooser),
      NewCaseInsensitiveFilter(Utf16ToUtf8(options.filterDescription), Utf16ToUtf8(options.filterPattern)));
  if (!options.initialFolder.empty())
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), WideToNative(options.initialFolder).c_str());
  WString chosen;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (name != nullptr) {
      chosen = NativeToWide(name);
      g_free(name);
    }
  }
  g_object_unref(chooser);
  return chosen;
}

gboolean LinuxWindowHost::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  host->density_ = DensityOf(widget);
  const int scale = host->density_.windowScale;
  // The frame has the window's device pixels; cairo maps GTK's units onto them.
  const int width = gtk_widget_get_allocated_width(widget) * scale;
  const int height = gtk_widget_get_allocated_height(widget) * scale;
  if (host->events_ == nullptr || width <= 0 || height <= 0) return TRUE;
  if (host->frame_.Width() != width || host->frame_.Height() != height) host->frame_.Reset(width, height);
  double x1 = 0, y1 = 0, x2 = width, y2 = height;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  const Rect dirty =
      host->density_.units.ToLogicalCovering(Rect{static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
                                                  static_cast<int>(std::ceil(x2)), static_cast<int>(std::ceil(y2))});
  host->events_->OnPaint(host->frame_, dirty, host->density_.Frame());
  // Cairo's ARGB32 is premultiplied BGRA in memory on little-endian machines: the frame's own layout.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(host->frame_.Data(), CAIRO_FORMAT_ARGB32, width,
                                                                 height, host->frame_.Stride());
  cairo_surface_set_device_scale(surface, scale, scale);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(surface);
  return TRUE;
}

// The window moved to a screen of another density: the next frame is made at it.
void LinuxWindowHost::OnScaleFactor(GtkWidget*, GParamSpec*, gpointer self) {
  static_cast<LinuxWindowHost*>(self)->InvalidateAll();
}

// The desktop changed its font resolution: the window takes its size at the new density.
void LinuxWindowHost::OnFontResolution(GObject*, GParamSpec*, gpointer self) {
  static_cast<LinuxWindowHost*>(self)->ApplySize();
}

gboolean LinuxWindowHost::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  // GDK reports the second press of a double click twice, as a plain press and
  // right after it as a double press; Windows reports it once, as the double
  // press, so the plain one is passed over. The third press of a triple click
  // is a plain press on Windows: its triple report is passed over instead.
  if (host->events_ == nullptr || event->type == GDK_3BUTTON_PRESS) return TRUE;
  if (event->type == GDK_BUTTON_PRESS && DoublePressFollows()) return TRUE;
  host->pressButton_ = event->button;
  host->pressRootX_ = event->x_root;
  host->pressRootY_ = event->y_root;
  host->pressTime_ = event->time;
  const MouseButton button = event->button == 1   ? MouseButton::kLeft
                             : event->button == 3 ? MouseButton::kRight
                                                  : MouseButton::kMiddle;
  host->events_->OnMouseDown(host->density_.ToLogical(event->x, event->y), button, event->type == GDK_2BUTTON_PRESS);
  return TRUE;
}

gboolean LinuxWindowHost::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  if (host->events_ == nullptr) return TRUE;
  const MouseButton button = event->button == 1   ? MouseButton::kLeft
                             : event->button == 3 ? MouseButton::kRight
                                                  : MouseButton::kMiddle;
  host->events_->OnMouseUp(host->density_.ToLogical(event->x, event->y), button);
  return TRUE;
}

gboolean LinuxWindowHost::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  if (host->events_ != nullptr)
    host->events_->OnMouseMove(host->density_.ToLogical(event->x, event->y), (event->state & GDK_BUTTON1_MASK) != 0);
  return TRUE;
}

gboolean LinuxWindowHost::OnLeave(GtkWidget*, GdkEventCrossing*, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  if (host->events_ != nullptr && !host->grabbed_) host->events_->OnMouseLeave();
  return TRUE;
}

gboolean LinuxWindowHost::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  if (host->events_ == nullptr) return TRUE;
  // One notch is 120, positive away from the user, as wheel deltas are counted on Windows.
  int delta = 0;
  if (event->direction == GDK_SCROLL_UP) delta = 120;
  if (event->direction == GDK_SCROLL_DOWN) delta = -120;
  if (event->direction == GDK_SCROLL_SMOOTH) delta = static_cast<int>(-event->delta_y * 120);
  host->events_->OnMouseWheel(host->density_.ToLogical(event->x, event->y), delta);
  return TRUE;
}

gboolean LinuxWindowHost::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  if (host->events_ == nullptr) return TRUE;
  const Key key = KeyOf(event->keyval);
  const Modifiers modifiers = ModifiersOf(event->state);
  const bool down = event->type == GDK_KEY_PRESS;
  // Alt+F4 is the system close command; a desktop's window manager usually
  // turns it into a delete request before it gets here.
  if (down && key == Key::kF4 && modifiers.alt && !modifiers.ctrl && !modifiers.shift) {
    host->events_->OnClose();
    return TRUE;
  }
  host->events_->OnKey({down ? KeyAction::kDown : KeyAction::kUp, key, modifiers});
  return TRUE;
}

gboolean LinuxWindowHost::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  if (host->events_ != nullptr) host->events_->OnClose();
  return TRUE;  // the core ends the run; GTK must not destroy the window behind its back
}

gboolean LinuxWindowHost::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  host->minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  host->accessible_.SetMinimized(host->minimized_);
  return FALSE;
}

gboolean LinuxWindowHost::OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  if (host->events_ != nullptr) host->events_->OnActivate(event->in != 0);
  return FALSE;
}

gboolean LinuxWindowHost::OnGrabBroken(GtkWidget*, GdkEvent*, gpointer self) {
  auto* host = static_cast<LinuxWindowHost*>(self);
  host->grabbed_ = false;
  if (host->events_ != nullptr) host->events_->OnCaptureLost();
  return FALSE;
}
