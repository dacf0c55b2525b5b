#pragma once

#include "platform/codepage.h"

// The system's active ANSI code page.
class Win32Codepage : public Codepage {
 public:
  std::string ToAnsi(const WString& text) override;
  WString FromAnsi(const std::string& bytes) override;
};
