#pragma once

#include <string>

#include "platform/wtext.h"

// The system's narrow (ANSI) code page: the active code page on Windows, UTF-8 on Linux.
class Codepage {
 public:
  virtual ~Codepage() = default;
  // Characters the code page cannot represent become its default character.
  virtual std::string ToAnsi(const WString& text) = 0;
  virtual WString FromAnsi(const std::string& bytes) = 0;
};
