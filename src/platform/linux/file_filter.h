// The file dialog's filter on Linux. Windows matches a filter's pattern without
// regard to case; GTK's patterns are case-sensitive, so each letter of the
// pattern becomes a bracket of its two cases.
#pragma once

#include <gtk/gtk.h>

#include <string>

// "*.ef" becomes "*.[eE][fF]"; everything but ASCII letters stays as it is.
std::string CaseInsensitivePattern(const std::string& pattern);

// A new filter (floating reference) named `name` that lists the files matching `pattern` in any case.
GtkFileFilter* NewCaseInsensitiveFilter(const std::string& name, const std::string& pattern);
