// The core's UTF-16 text and Win32's wchar_t are the same code units.
#pragma once

#include <string>

#include "platform/wtext.h"

inline std::wstring ToWide(const WString& text) { return std::wstring(text.begin(), text.end()); }
inline WString FromWide(const wchar_t* text) { return WString(text, text + std::char_traits<wchar_t>::length(text)); }
