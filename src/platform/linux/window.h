// GTK 3 window host: one undecorated top-level window whose drawing area shows
// the frames the core composes; GDK input is translated into core events.
//
// Implements every WindowHost call. Mouse presses and releases of all three
// buttons, double presses, the wheel (smooth scrolling in steps of 120) and
// every key with its modifiers reach the core; Return is a key like any other,
// which the core lets press nothing.
// Emulates: Alt+F4 becomes OnClose here, as the window manager's delete request
// does, for a desktop that hands the keys over; the pointer capture is a seat
// grab; the density comes from the desktop's font resolution and the window
// scale (density.h).
// Device notices: the udev monitor (device_notices.cpp) runs on the main loop;
// the entry point hands its notices to the window's OnDeviceChange.
// Lacks: OnRestoreRequest (Windows message 4000 has no sender here), and
// OnSessionEnding: nothing tells a GTK program that the session ends, so while
// a burner runs a logind block inhibitor (machine_hold.cpp) holds the end off.
#pragma once

#include <gtk/gtk.h>

#include <map>

#include "platform/linux/accessible.h"
#include "platform/linux/density.h"
#include "platform/window_host.h"

class LinuxWindowHost : public WindowHost {
 public:
  explicit LinuxWindowHost(WString iconPath) : iconPath_(std::move(iconPath)) {}

  int RunModal(WindowEvents& events, int width, int height) override;
  void EndModal(int result) override;
  void SetCaption(const WString& caption) override;
  void ApplyProgramIcon() override;
  void EnableTaskbarControls() override;
  void MoveWindow(const Rect& screenRect) override;
  void CenterOnScreen() override;
  Rect ClientRect() override { return Rect{0, 0, width_, height_}; }
  void Invalidate(const Rect& rect) override;
  void InvalidateAll() override;
  void SetTimer(unsigned id, unsigned periodMs) override;
  void KillTimer(unsigned id) override;
  void Post(std::function<void()> task) override;
  void Minimize() override;
  void Restore() override;
  bool IsMinimized() override { return minimized_; }
  bool IsActive() override;
  void BeginSystemMove() override;
  void CapturePointer(bool capture) override;
  void ShowMessage(const WString& text, const WString& caption, MessageIcon icon) override;
  WString OpenFileDialog(const FileDialogOptions& options) override;
  void NotifyAccessible(AccessibleChange /*change*/, int /*id*/) override { accessible_.Changed(); }
  void Announce(const WString& text) override { accessible_.Announce(text); }
  bool ReadersListening() const override { return accessible_.ReaderAsked(); }
  void SetAccessibleName(const WString& name) override;

  // For the device notices, which arrive through the same main loop.
  WindowEvents* Events() const { return events_; }

 private:
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  // A GObject property-notify handler: it runs after the property has changed and returns nothing.
  static void OnScaleFactor(GtkWidget* widget, GParamSpec* property, gpointer self);
  static void OnFontResolution(GObject* settings, GParamSpec* property, gpointer self);
  void ApplySize();
  // In this and the other event handlers, TRUE tells GTK the event is handled and stops it there;
  // FALSE lets it go on.
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
  static gboolean OnLeave(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static gboolean OnScroll(GtkWidget* widget, GdkEventScroll* event, gpointer self);
  static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
  static gboolean OnFocus(GtkWidget* widget, GdkEventFocus* event, gpointer self);
  static gboolean OnGrabBroken(GtkWidget* widget, GdkEvent* event, gpointer self);

  WString iconPath_;
  // Null until set, and Events() returns it as it is, so its callers must allow for null.
  WindowEvents* events_ = nullptr;
  AtkNodes accessible_;
  GtkWidget* window_ = nullptr;
  GtkWidget* canvas_ = nullptr;
  GMainLoop* loop_ = nullptr;
  Picture frame_;
  LinuxDensity density_;
  int width_ = 0;
  int height_ = 0;
  int result_ = -1;
  bool endRequested_ = false;
  bool minimized_ = false;
  bool grabbed_ = false;
  // Keyed by the id that SetTimer and KillTimer take; guint is the type of GLib's source ids.
  std::map<unsigned, guint> timers_;
  // The last press, which a system move starts from.
  guint pressButton_ = 0;
  gdouble pressRootX_ = 0;
  gdouble pressRootY_ = 0;
  guint32 pressTime_ = 0;
};
