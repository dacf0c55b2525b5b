#include "platform/win32/uia_events.h"

namespace {

// Wine's UI Automation (8.0) exports the structure event as a stub that ends the
// process when called; there readers learn of a new page from the focus moving
// to its main button.
bool StructureEventsEndTheProcess() {
  static const bool onWine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return onWine;
}

}  // namespace

void UiaCoreEvents::FocusChanged(IRawElementProviderSimple* element) {
  UiaRaiseAutomationEvent(element, kUiaFocusChangedEvent);
}

void UiaCoreEvents::ChildrenInvalidated(IRawElementProviderSimple* parent) {
  if (StructureEventsEndTheProcess()) return;
  UiaRaiseStructureChangedEvent(parent, kUiaChildrenInvalidated, nullptr, 0);
}

void UiaCoreEvents::RangeValueChanged(IRawElementProviderSimple* element, int before, int now) {
  VARIANT oldValue;
  oldValue.vt = VT_R8;
  oldValue.dblVal = before;
  VARIANT newValue;
  newValue.vt = VT_R8;
  newValue.dblVal = now;
  UiaRaiseAutomationPropertyChangedEvent(element, UIA_RangeValueValuePropertyId, oldValue, newValue);
}
