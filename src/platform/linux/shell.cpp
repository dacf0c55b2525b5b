// Debug lines go to GLib's log in the program's own domain, the Linux
// counterpart of a debugger's output: shown only when G_MESSAGES_DEBUG names
// the domain (or "all"), never in the owner's terminal otherwise.
#define G_LOG_DOMAIN "HT40QUpdater"

#include "platform/linux/shell.h"

#include <gio/gio.h>

void LinuxShell::OpenDocument(const WString& path) {
  const std::string narrow = WideToNative(path);
  GFile* file = g_file_new_for_path(narrow.c_str());
  // A missing document is no error for anyone to see: nothing is launched.
  if (g_file_query_exists(file, nullptr)) {
    gchar* uri = g_file_get_uri(file);
    g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
    g_free(uri);
  }
  g_object_unref(file);
}

void LinuxShell::DebugOutput(const WString& text) { g_debug("%s", Utf16ToUtf8(text).c_str()); }
