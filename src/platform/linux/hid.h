#pragma once

#include <map>
#include <mutex>

#include "platform/hid.h"

// hidraw through libhidapi-hidraw, which reports each collection's usage page and usage.
class LinuxHid : public Hid {
 public:
  LinuxHid();
  ~LinuxHid() override;
  std::vector<WString> EnumerateCollections() override;
  HidOpenResult Open(const WString& path, Access access) override;
  WString RefusedAdvice() const override;

 private:
  std::mutex mutex_;
  std::map<WString, HidAttributes> enumerated_;
};
