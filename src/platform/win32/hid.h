#pragma once

#include "platform/hid.h"

// HID collections through SetupAPI and the HID library.
class Win32Hid : public Hid {
 public:
  std::vector<WString> EnumerateCollections() override;
  std::unique_ptr<HidDevice> Open(const WString& path, Access access) override;
};
