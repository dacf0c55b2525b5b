#include "device/version_reply.h"

namespace {
constexpr uint8_t kStartByte = 0x02;
constexpr uint8_t kEndByte = 0x2C;

// C0 and C1 controls and DEL: a line feed, a carriage return or an escape
// sequence would break the drawn line and the log's lines.
bool IsControl(uint8_t byte) { return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F); }
}  // namespace

WString ParseVersionReply(const uint8_t* report64) {
  WString text = u"v";
  bool started = false;
  for (size_t i = 0; i < kVersionReportSize; ++i) {
    const uint8_t byte = report64[i];
    if (byte == kEndByte) return text;
    if (!started) {
      started = byte == kStartByte;
    } else if (byte != 0) {
      text += IsControl(byte) ? u'?' : static_cast<char16_t>(byte);
    }
  }
  return kNoVersion;
}
