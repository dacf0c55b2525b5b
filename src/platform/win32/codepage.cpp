/*
 * Converts text between UTF-16 and the ANSI code page in two passes, one to measure and one to
 * fill.
 */
#include "platform/win32/codepage.h"

#include <windows.h>

#include "platform/win32/wide.h"

std::string Win32Codepage::ToAnsi(const WString& text) {
  // A zero length makes the Win32 call fail, so empty text returns early.
  if (text.empty()) return std::string();
  const std::wstring wide = ToWide(text);
  // With an explicit length, the measured size counts no terminator; a failure gives 0 and so an
  // empty result.
  const int size =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr, nullptr);
  return out;
}

WString Win32Codepage::FromAnsi(const std::string& bytes) {
  if (bytes.empty()) return WString();
  const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), size);
  return WString(out.begin(), out.end());
}
