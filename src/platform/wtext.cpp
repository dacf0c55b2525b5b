/*
 * Converts text between UTF-16 and UTF-8 one code point at a time, keeping no state between calls.
 * Encode joins surrogate pairs and writes bytes; Decode checks each byte sequence before writing
 * units. The four converting functions differ only in direction and in the flag that decides
 * whether bad bytes are replaced or carried through as lone surrogates.
 */
#include "platform/wtext.h"

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Above the 16-bit range the code point splits into ten high and ten low bits: 0x1F600 leaves
// 0xF600, giving 0xD83D and 0xDE00. A lone surrogate value passes through unchanged, which Decode
// relies on for escaped bytes.
void AppendUtf16(WString& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// The unpaired surrogates that stand for the bytes 0x80 to 0xFF that were not UTF-8.
constexpr char32_t kEscapedByteFirst = 0xDC80;
constexpr char32_t kEscapedByteLast = 0xDCFF;

std::string Encode(const WString& text, bool escapedBytes) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    // Pairs are tested first and consume both units, so the low half of a real pair is not taken
    // for an escaped byte.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (escapedBytes && unit >= kEscapedByteFirst && unit <= kEscapedByteLast) {
      out += static_cast<char>(unit - 0xDC00);
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

WString Decode(const std::string& text, bool escapedBytes) {
  WString out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Length 0 marks a byte that cannot start a sequence: a stray continuation byte, or 0xF8 and
    // above.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next >> 6) == 0x2;
      cp = (cp << 6) | (next & 0x3F);
    }
    static const char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as C0 80 for zero, and encoded surrogates, which would
    // otherwise be confused with escaped bytes. Testing `valid` first keeps a length of 0 from
    // being judged by the table.
    if (valid && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      AppendUtf16(out, escapedBytes && lead >= 0x80 ? 0xDC00 + lead : 0xFFFD);
      // Only the lead byte is given up, so the rest is judged afresh: E2 82 41 yields two
      // replacements and then "A".
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += length;
  }
  return out;
}

}  // namespace

std::string Utf16ToUtf8(const WString& text) { return Encode(text, false); }
WString Utf8ToUtf16(const std::string& text) { return Decode(text, false); }
std::string WideToNative(const WString& text) { return Encode(text, true); }
WString NativeToWide(const std::string& bytes) { return Decode(bytes, true); }

WString AsciiToWide(const std::string& ascii) { return WString(ascii.begin(), ascii.end()); }
