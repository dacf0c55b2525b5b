// The parts of UI Automation's provider interface that the installed mingw-w64
// headers leave out, declared after Microsoft's published definitions: the two
// control patterns the window's controls offer, the identifiers the providers
// answer with, and the core functions. The headers' own uiautomationcoreapi.h
// names a parameter `new` and so cannot be read by a C++ compiler.
#pragma once

#include <windows.h>

#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

// COM objects end in their own Release, never through a pointer to an interface,
// so the interfaces need no virtual destructor.
#define UIA_COM_CLASSES_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wnon-virtual-dtor\"")
#define UIA_COM_CLASSES_END _Pragma("GCC diagnostic pop")

UIA_COM_CLASSES_BEGIN
struct IInvokeProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

struct IRangeValueProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetValue(double value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(double* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Maximum(double* maximum) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Minimum(double* minimum) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_LargeChange(double* change) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SmallChange(double* change) = 0;
};
UIA_COM_CLASSES_END
__CRT_UUID_DECL(IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2)
__CRT_UUID_DECL(IRangeValueProvider, 0x36dc7aef, 0x33e6, 0x4691, 0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b, 0x3d, 0x33)

constexpr HRESULT kUiaElementNotEnabled = static_cast<HRESULT>(0x80040200);
constexpr HRESULT kUiaElementNotAvailable = static_cast<HRESULT>(0x80040201);
constexpr HRESULT kUiaNotSupported = static_cast<HRESULT>(0x80040204);
constexpr HRESULT kUiaInvalidOperation = static_cast<HRESULT>(0x80131509);

// WM_GETOBJECT's object id for UI Automation's own request.
constexpr LONG kUiaRootObjectId = -25;
// A runtime id's first part that has UI Automation prepend the window's.
constexpr int kUiaAppendRuntimeId = 3;

constexpr CONTROLTYPEID kUiaButtonControlType = 50000;
constexpr CONTROLTYPEID kUiaProgressBarControlType = 50012;
constexpr CONTROLTYPEID kUiaTextControlType = 50020;

constexpr EVENTID kUiaFocusChangedEvent = 20005;
constexpr EVENTID kUiaLiveRegionChangedEvent = 20024;

// HeadingLevel_None; HeadingLevel1 to HeadingLevel9 follow it.
constexpr int kUiaHeadingLevelNone = 80050;
// LiveSetting's Polite: spoken when the reader is idle, without moving the focus.
constexpr int kUiaLivePolite = 1;
// NotificationKind_Other and NotificationProcessing_All: every text is spoken, in turn.
constexpr int kUiaNotificationKindOther = 4;
constexpr int kUiaNotificationProcessingAll = 2;

// StructureChangeType_ChildrenInvalidated.
constexpr int kUiaChildrenInvalidated = 2;

extern "C" {
LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                           IRawElementProviderSimple* provider);
HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider);
HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID event);
HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* provider, PROPERTYID property,
                                                      VARIANT oldValue, VARIANT newValue);
HRESULT WINAPI UiaRaiseStructureChangedEvent(IRawElementProviderSimple* provider, int change, int* runtimeId,
                                             int runtimeIdLength);
HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple* provider);
}
// Present from Windows 10 1709 on, so looked up at run time.
using UiaRaiseNotificationEventFunction = HRESULT(WINAPI*)(IRawElementProviderSimple* provider, int kind,
                                                           int processing, BSTR text, BSTR activityId);
