#pragma once

#include "platform/hid.h"

// HID collections through SetupAPI and the HID library.
class Win32Hid : public Hid {
 public:
  std::vector<WString> EnumerateCollections() override;
  HidOpenResult Open(const WString& path, Access access) override;
  WString RefusedAdvice() const override;
};
