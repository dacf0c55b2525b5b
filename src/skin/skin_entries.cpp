/*
 * Splits one comma-separated skin value into a record, in two forms that begin alike: drop the
 * first field, read four numbers, turn position and size into edges. They differ in the text: the
 * control form takes the single field before the last, while the drawing form keeps the commas of
 * a longer text. Rectangles are stored as read; BoundedRect limits them in a separate step.
 */
#include "skin/skin_entries.h"

#include <algorithm>
#include <string_view>

#include "skin/entry_numbers.h"

namespace {

using View = std::u16string_view;

// Everything after the first comma, or the whole value when there is none.
View AfterFirstComma(View value) {
  const size_t comma = value.find(u',');
  return comma == View::npos ? value : value.substr(comma + 1);
}

// Everything before the last comma, or nothing when there is none.
View BeforeLastComma(View text) {
  const size_t comma = text.rfind(u',');
  return comma == View::npos ? View() : text.substr(0, comma);
}

WString CutTo(View text, size_t maxLength) { return WString(text.substr(0, maxLength)); }

}  // namespace

LayoutEntry ParseLayoutEntry(const WString& value) {
  LayoutEntry entry;
  const View whole(value);
  const size_t comma = whole.find(u',');
  if (comma != View::npos) entry.name = CutTo(whole.substr(0, comma), LayoutEntry::kMaxNameLength);
  const View rest = AfterFirstComma(whole);

  const EntryNumbers numbers = ReadEntryNumbers(rest);
  entry.left = numbers.x;
  entry.top = numbers.y;
  // Position and size become edges: x 10 and w 30 give right 40. Both come from the file, so a
  // plain signed sum could overflow.
  entry.right = WrappingAdd(numbers.x, numbers.w);
  entry.bottom = WrappingAdd(numbers.y, numbers.h);

  entry.singlePicture = rest.find(u"TRUE") != View::npos;

  const View withoutLast = BeforeLastComma(rest);
  const size_t lastComma = withoutLast.rfind(u',');
  // For "a,1,2,3,4,p,q,0" `withoutLast` is "1,2,3,4,p,q", and the text is "q".
  const View text = lastComma == View::npos ? withoutLast : withoutLast.substr(lastComma + 1);
  entry.text = CutTo(text, LayoutEntry::kMaxTextLength);
  return entry;
}

DrawEntry ParseDrawEntry(const WString& value) {
  DrawEntry entry;
  const View rest = AfterFirstComma(View(value));

  const EntryNumbers numbers = ReadEntryNumbers(rest);
  entry.rect.left = numbers.x;
  entry.rect.top = numbers.y;
  entry.rect.right = WrappingAdd(numbers.x, numbers.w);
  entry.rect.bottom = WrappingAdd(numbers.y, numbers.h);

  View text = BeforeLastComma(rest);
  // Each turn drops one number: "1,2,3,4,p,q" ends as "p,q".
  for (int field = 0; field < 4; ++field) {
    const size_t comma = text.find(u',');
    if (comma == View::npos) break;
    text.remove_prefix(comma + 1);
  }
  entry.text = WString(text);
  return entry;
}

Rect BoundedRect(const Rect& rect) {
  // Each edge is clamped by itself, so a rectangle wholly beyond the limit collapses:
  // 600000..700000 becomes 524288..524288.
  const auto bound = [](int32_t value) { return std::clamp(value, -kSkinCoordinateLimit, kSkinCoordinateLimit); };
  return Rect{bound(rect.left), bound(rect.top), bound(rect.right), bound(rect.bottom)};
}
