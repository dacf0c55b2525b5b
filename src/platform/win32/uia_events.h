// Where the window's providers tell listening readers what changed: the system's
// UI Automation core in the program, a recorder in the tests.
#pragma once

#include "platform/win32/uia_api.h"

class UiaEventSink {
 public:
  virtual ~UiaEventSink() = default;
  virtual void FocusChanged(IRawElementProviderSimple* element) = 0;
  // The element's children came or went.
  virtual void ChildrenInvalidated(IRawElementProviderSimple* parent) = 0;
  // `before` is empty when the reader was never told the value.
  virtual void PropertyChanged(IRawElementProviderSimple* element, PROPERTYID property, const VARIANT& before,
                               const VARIANT& now) = 0;
  // Whether the system speaks a text on request; where it does not, the window
  // keeps a live region whose changes readers speak instead.
  virtual bool CanNotify() = 0;
  virtual void Notification(IRawElementProviderSimple* element, const wchar_t* text) = 0;
  virtual void LiveRegionChanged(IRawElementProviderSimple* element) = 0;
};

class UiaCoreEvents final : public UiaEventSink {
 public:
  void FocusChanged(IRawElementProviderSimple* element) override;
  void ChildrenInvalidated(IRawElementProviderSimple* parent) override;
  void PropertyChanged(IRawElementProviderSimple* element, PROPERTYID property, const VARIANT& before,
                       const VARIANT& now) override;
  bool CanNotify() override;
  void Notification(IRawElementProviderSimple* element, const wchar_t* text) override;
  void LiveRegionChanged(IRawElementProviderSimple* element) override;
};
