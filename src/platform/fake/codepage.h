#pragma once

#include "platform/codepage.h"

// Latin-1 with '?' as the default character: small enough to hold in the head,
// and it cannot represent most of Unicode, like a real ANSI code page.
class FakeCodepage : public Codepage {
 public:
  std::string ToAnsi(const WString& text) override {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out += c < 0x100 ? static_cast<char>(c) : '?';
    return out;
  }
  WString FromAnsi(const std::string& bytes) override {
    WString out;
    for (char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
  }
};
