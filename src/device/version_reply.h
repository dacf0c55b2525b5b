// The version text a device gives in its 64-byte version reply.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/wtext.h"

inline constexpr size_t kVersionReportSize = 64;

// The text the system shows when a device gives no version.
inline constexpr char16_t kNoVersion[] = u"v0.0.0.0";

// Scans exactly kVersionReportSize bytes of report64 in order, starting from
// the text "v":
//  - the first 0x02 marks the start of the version and is not kept;
//  - a 0x2C (comma), wherever it stands, ends the scan: the text so far is returned;
//  - after the start, a zero byte adds nothing and any other byte (a later 0x02
//    too) adds one character;
//  - before the start, every other byte is skipped.
// With no comma in the report the answer is kNoVersion.
// A byte of 0x80 or above, not expected in a version, shows as the Latin-1
// character of that value: one UTF-16 unit equal to the byte. A control
// character (below 0x20, 0x7F to 0x9F) is never drawn or logged as such: it
// shows as '?'.
WString ParseVersionReply(const uint8_t* report64);
