// Arbitrary UTF-16 text (the bytes taken in little-endian pairs) through both
// skin value parsers; checks the record limits on the way.
#include <cstddef>
#include <cstdint>

#include "skin/skin_entries.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WString value;
  value.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2) value += static_cast<char16_t>(data[i] | data[i + 1] << 8);

  const LayoutEntry layout = ParseLayoutEntry(value);
  Check(layout.name.size() <= LayoutEntry::kMaxNameLength);
  Check(layout.text.size() <= LayoutEntry::kMaxTextLength);
  Check(value.find(layout.name) == 0 || layout.name.empty());

  const DrawEntry draw = ParseDrawEntry(value);
  Check(draw.text.size() <= value.size());
  Check(draw.rect.left == layout.left && draw.rect.top == layout.top);
  Check(draw.rect.right == layout.right && draw.rect.bottom == layout.bottom);
  return 0;
}
