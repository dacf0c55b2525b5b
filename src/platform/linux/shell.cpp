#include "platform/linux/shell.h"

#include <gio/gio.h>

#include <cstdio>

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

void LinuxShell::DebugOutput(const WString& text) { std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str()); }
