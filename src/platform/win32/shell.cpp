/*
 * Passes a document to the program registered for it and text to the debugger, both as wide
 * strings.
 */
#include "platform/win32/shell.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/win32/wide.h"

void Win32Shell::OpenDocument(const WString& path) {
  ShellExecuteW(nullptr, nullptr, ToWide(path).c_str(), nullptr, nullptr, SW_SHOW);
}

void Win32Shell::DebugOutput(const WString& text) { OutputDebugStringW(ToWide(text).c_str()); }
