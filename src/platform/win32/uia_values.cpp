/*
 * Stateless helpers that turn the core's ids, roles, flags, texts and rectangles into the types UI
 * Automation takes.
 */
#include "platform/win32/uia_values.h"

#include <algorithm>

SAFEARRAY* RuntimeIdOf(int id) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 2);
  if (array == nullptr) return nullptr;
  LONG index = 0;
  int part = kUiaAppendRuntimeId;
  SafeArrayPutElement(array, &index, &part);
  index = 1;
  SafeArrayPutElement(array, &index, &id);
  return array;
}

CONTROLTYPEID ControlTypeOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kButton: return kUiaButtonControlType;
    case AccessibleRole::kProgressBar: return kUiaProgressBarControlType;
    // A heading is a text that readers can jump to by its level.
    case AccessibleRole::kStaticText:
    case AccessibleRole::kHeading: break;
  }
  return kUiaTextControlType;
}

// Out-of-range levels are pulled to the nearest end: 0 counts as 1 and 12 as 9.
int HeadingLevelOf(int level) { return kUiaHeadingLevelNone + std::clamp(level, 1, 9); }

void SetBool(VARIANT* value, bool flag) {
  value->vt = VT_BOOL;
  // VARIANT_TRUE is -1, so the bool cannot be stored as it is.
  value->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
}

// The caller owns the allocated string and must initialise the VARIANT first: if allocation fails,
// its type is left unchanged.
void SetString(VARIANT* value, const wchar_t* text) {
  value->bstrVal = SysAllocString(text);
  if (value->bstrVal != nullptr) value->vt = VT_BSTR;
}

void SetInt(VARIANT* value, int number) {
  value->vt = VT_I4;
  value->lVal = number;
}

UiaRect ToUiaRect(const Rect& rect) {
  return UiaRect{static_cast<double>(rect.left), static_cast<double>(rect.top), static_cast<double>(rect.Width()),
                 static_cast<double>(rect.Height())};
}
