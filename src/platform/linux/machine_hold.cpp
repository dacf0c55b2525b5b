/*
 * Blocks shutdown and sleep through logind and counts nested holds, so that one descriptor serves
 * them together. The first Begin opens a bus connection, asks for the full set, falls back to
 * sleep and idle when that fails, and stores the outcome; the End that brings the count to zero
 * closes the descriptor. The mutex guards count, descriptor and result and stays locked through
 * the bus calls, so another Begin or End waits for them.
 */
#include "platform/linux/machine_hold.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <string>

namespace {

constexpr char kEverything[] = "shutdown:sleep:idle:handle-suspend-key:handle-hibernate-key:handle-lid-switch";
// What an ordinary user may block where policy keeps shutdown for administrators.
constexpr char kSleepOnly[] = "sleep:idle";
// logind answers at once; a bus that hangs must not keep the burner waiting long.
constexpr int kCallTimeoutMs = 5000;

struct Inhibitor {
  int descriptor = -1;
  std::string error;  // why there is none
  bool noLogind = false;
};

// Makes one Inhibit call; on success the caller owns the descriptor, otherwise it is -1 and error
// says why.
Inhibitor Inhibit(GDBusConnection* bus, const char* what, const std::string& who, const std::string& why) {
  Inhibitor inhibitor;
  GError* error = nullptr;
  GUnixFDList* descriptors = nullptr;
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
      bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "Inhibit",
      g_variant_new("(ssss)", what, who.c_str(), why.c_str(), "block"), G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE,
      kCallTimeoutMs, nullptr, &descriptors, nullptr, &error);
  if (reply != nullptr) {
    gint32 index = -1;
    g_variant_get(reply, "(h)", &index);
    g_variant_unref(reply);
    // The reply carries only an index into the list; g_unix_fd_list_get returns a duplicate, which
    // stays open when the list is released below.
    if (descriptors != nullptr) inhibitor.descriptor = g_unix_fd_list_get(descriptors, index, &error);
    if (inhibitor.descriptor < 0 && error == nullptr) inhibitor.error = "logind handed back no descriptor";
  }
  if (descriptors != nullptr) g_object_unref(descriptors);
  if (error != nullptr) {
    inhibitor.noLogind = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
    inhibitor.error = error->message;
    g_error_free(error);
  }
  return inhibitor;
}

}  // namespace

HoldResult LinuxMachineHold::Begin(const WString& who, const WString& why) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A failed Begin counts too, so it also needs its End; a nested one gets the first's result and
  // its own texts go unused.
  if (holds_++ > 0) return result_;
  // A connection of its own, not the process's shared one: that one would end
  // the program if the bus went away, and the hold needs the bus only for the call.
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
  GDBusConnection* bus = address == nullptr
                             ? nullptr
                             : g_dbus_connection_new_for_address_sync(
                                   address,
                                   static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                     G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                   nullptr, nullptr, &error);
  g_free(address);
  if (bus == nullptr) {
    result_ = {HoldExtent::kNone, u"no system bus: " + NativeToWide(error->message)};
    g_error_free(error);
    return result_;
  }
  const std::string whoText = Utf16ToUtf8(who);
  const std::string whyText = Utf16ToUtf8(why);
  Inhibitor whole = Inhibit(bus, kEverything, whoText, whyText);
  if (whole.descriptor >= 0) {
    inhibitor_ = whole.descriptor;
    result_ = {HoldExtent::kSleepAndShutdown, WString()};
  } else if (whole.noLogind) {
    result_ = {HoldExtent::kNone, u"no logind: " + NativeToWide(whole.error)};
  } else {
    // Any failure but a missing logind leads here, a timeout included, so Begin may wait out two
    // call timeouts. On success the first error is kept, to tell why shutdown is not held.
    Inhibitor sleep = Inhibit(bus, kSleepOnly, whoText, whyText);
    inhibitor_ = sleep.descriptor;
    result_ = sleep.descriptor >= 0 ? HoldResult{HoldExtent::kSleepOnly, NativeToWide(whole.error)}
                                    : HoldResult{HoldExtent::kNone, NativeToWide(sleep.error)};
  }
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return result_;
}

void LinuxMachineHold::End() {
  std::lock_guard<std::mutex> lock(mutex_);
  // With two holds, the first End leaves 1 and returns; the second reaches 0 and closes.
  if (holds_ == 0 || --holds_ > 0) return;
  if (inhibitor_ >= 0) close(inhibitor_);
  inhibitor_ = -1;
}
