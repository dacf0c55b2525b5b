// Threads: both calls may come from any thread, several at once: the log
// converts its lines on the thread that writes them, and the burner's worker
// converts the burner's error stream.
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
