#pragma once

#include "platform/codepage.h"

// Linux's narrow code page is UTF-8; it represents every character, and bytes that
// are not UTF-8 (a file name in another encoding) come back unchanged.
class LinuxCodepage : public Codepage {
 public:
  std::string ToAnsi(const WString& text) override { return WideToNative(text); }
  WString FromAnsi(const std::string& bytes) override { return NativeToWide(bytes); }
};
