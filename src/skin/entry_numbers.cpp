/*
 * Parses up to four comma-separated integers into a structure that starts as zeros, so stopping
 * early keeps what was already read. Parsing and WrappingAdd both calculate in unsigned 32-bit
 * arithmetic, where overflow is defined, and convert through FromBits at the end.
 */
#include "skin/entry_numbers.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// For example, 0xFFFFFFFF becomes 0x7FFFFFFF after the subtraction, and then -1.
int32_t FromBits(uint32_t bits) {
  // Two's-complement reinterpretation without implementation-defined conversion.
  return bits <= 0x7FFFFFFFu ? static_cast<int32_t>(bits) : static_cast<int32_t>(bits - 0x80000000u) - 0x7FFFFFFF - 1;
}

// Reads one number at `pos`; on success stores it, moves `pos` past it and returns true.
bool ReadNumber(std::u16string_view text, size_t& pos, int32_t& out) {
  // Works on a copy, so a failure leaves both `pos` and `out` untouched.
  size_t i = pos;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i >= text.size() || !IsDigit(text[i])) return false;
  uint32_t bits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) bits = bits * 10u + static_cast<uint32_t>(text[i] - u'0');
  if (negative) bits = 0u - bits;
  out = FromBits(bits);
  pos = i;
  return true;
}

}  // namespace

EntryNumbers ReadEntryNumbers(std::u16string_view text) {
  EntryNumbers numbers;
  int32_t* const slots[] = {&numbers.x, &numbers.y, &numbers.w, &numbers.h};
  size_t pos = 0;
  for (size_t k = 0; k < 4; ++k) {
    if (k > 0) {
      // No blanks are skipped before the comma: "5 ,6" gives x = 5 and stops.
      if (pos >= text.size() || text[pos] != u',') break;
      ++pos;
    }
    if (!ReadNumber(text, pos, *slots[k])) break;
  }
  return numbers;
}

int32_t WrappingAdd(int32_t a, int32_t b) { return FromBits(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
