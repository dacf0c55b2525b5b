// Where the window's providers tell listening readers what changed: the system's
// UI Automation core in the program, a recorder in the tests.
#pragma once

#include "platform/win32/uia_api.h"

class UiaEventSink {
 public:
  virtual ~UiaEventSink() = default;
  virtual void FocusChanged(IRawElementProviderSimple* element) = 0;
  // The element's children came, went or were renamed.
  virtual void ChildrenInvalidated(IRawElementProviderSimple* parent) = 0;
  virtual void RangeValueChanged(IRawElementProviderSimple* element, int before, int now) = 0;
};

class UiaCoreEvents final : public UiaEventSink {
 public:
  void FocusChanged(IRawElementProviderSimple* element) override;
  void ChildrenInvalidated(IRawElementProviderSimple* parent) override;
  void RangeValueChanged(IRawElementProviderSimple* element, int before, int now) override;
};
