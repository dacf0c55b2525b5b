/*
 * Builds a GTK file filter that ignores the case of ASCII letters by widening the pattern before
 * GTK gets it.
 */
#include "platform/linux/file_filter.h"

std::string CaseInsensitivePattern(const std::string& pattern) {
  std::string out;
  for (const char c : pattern) {
    const char lower = g_ascii_tolower(c);
    const char upper = g_ascii_toupper(c);
    // Equal cases mean no ASCII letter: digits, wildcards and UTF-8 bytes pass through, whatever
    // the locale.
    if (lower == upper) {
      out += c;
    } else {
      out += {'[', lower, upper, ']'};
    }
  }
  return out;
}

GtkFileFilter* NewCaseInsensitiveFilter(const std::string& name, const std::string& pattern) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, name.c_str());
  gtk_file_filter_add_pattern(filter, CaseInsensitivePattern(pattern).c_str());
  return filter;
}
