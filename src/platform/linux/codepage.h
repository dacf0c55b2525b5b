#pragma once

#include "platform/codepage.h"

// Linux's narrow code page is UTF-8; it represents every character.
class LinuxCodepage : public Codepage {
 public:
  std::string ToAnsi(const WString& text) override { return Utf16ToUtf8(text); }
  WString FromAnsi(const std::string& bytes) override { return Utf8ToUtf16(bytes); }
};
