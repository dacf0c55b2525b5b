#include "platform/win32/uia_events.h"

namespace {

// Wine's UI Automation (8.0) exports the structure event as a stub that ends the
// process when called; there readers learn of a new page from the focus moving
// to its main button and from the page's announcement.
bool StructureEventsEndTheProcess() {
  static const bool onWine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return onWine;
}

// Asked only once a reader has fetched the window's element, so the library is
// the one already serving it, taken from the system folder alone.
UiaRaiseNotificationEventFunction FindNotificationFunction() {
  HMODULE library = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return nullptr;
  return reinterpret_cast<UiaRaiseNotificationEventFunction>(
      reinterpret_cast<void*>(GetProcAddress(library, "UiaRaiseNotificationEvent")));
}

UiaRaiseNotificationEventFunction NotificationFunction() {
  static const UiaRaiseNotificationEventFunction function = FindNotificationFunction();
  return function;
}

}  // namespace

void UiaCoreEvents::FocusChanged(IRawElementProviderSimple* element) {
  UiaRaiseAutomationEvent(element, kUiaFocusChangedEvent);
}

void UiaCoreEvents::ChildrenInvalidated(IRawElementProviderSimple* parent) {
  if (StructureEventsEndTheProcess()) return;
  UiaRaiseStructureChangedEvent(parent, kUiaChildrenInvalidated, nullptr, 0);
}

void UiaCoreEvents::PropertyChanged(IRawElementProviderSimple* element, PROPERTYID property, const VARIANT& before,
                                    const VARIANT& now) {
  UiaRaiseAutomationPropertyChangedEvent(element, property, before, now);
}

bool UiaCoreEvents::CanNotify() { return NotificationFunction() != nullptr; }

void UiaCoreEvents::Notification(IRawElementProviderSimple* element, const wchar_t* text) {
  const UiaRaiseNotificationEventFunction raise = NotificationFunction();
  if (raise == nullptr) return;
  BSTR spoken = SysAllocString(text);
  BSTR activity = SysAllocString(L"HT40QUpdater.Announcement");
  if (spoken != nullptr && activity != nullptr)
    raise(element, kUiaNotificationKindOther, kUiaNotificationProcessingAll, spoken, activity);
  SysFreeString(activity);
  SysFreeString(spoken);
}

void UiaCoreEvents::LiveRegionChanged(IRawElementProviderSimple* element) {
  UiaRaiseAutomationEvent(element, kUiaLiveRegionChangedEvent);
}
