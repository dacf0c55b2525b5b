// Reading "x,y,w,h" from the start of a skin value's fields.
#pragma once

#include <cstdint>
#include <string_view>

struct EntryNumbers {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

// Reads up to four integers separated by commas, the way the formatted-input
// pattern "%d,%d,%d,%d" does: each number may follow blanks (space, tab, line
// feed, vertical tab, form feed, carriage return) and carry one '+' or '-'; a
// comma must follow a number directly; reading stops at the first character that
// does not fit and the numbers not read stay 0. Digits accumulate modulo 2^32 and
// the result is taken as a two's-complement 32-bit value, so an out-of-range
// number wraps (4294967297 reads as 1) instead of being clamped.
EntryNumbers ReadEntryNumbers(std::u16string_view text);

// a + b in two's-complement 32-bit arithmetic: wraps on overflow.
int32_t WrappingAdd(int32_t a, int32_t b);
