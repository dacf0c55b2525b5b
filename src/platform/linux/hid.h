#pragma once

#include <map>
#include <string>

#include "platform/hid.h"

// hidraw through libhidapi-hidraw, which reports each collection's usage page and usage.
// A hidraw node carries every top-level collection of its device; each
// collection is listed on its own, as Windows lists one path per collection:
// the node's path for its first, "<node> collection N" for the N-th.
class LinuxHid : public Hid {
 public:
  LinuxHid();
  ~LinuxHid() override;
  std::vector<WString> EnumerateCollections() override;
  HidOpenResult Open(const WString& path, Access access) override;
  WString RefusedAdvice() const override;

 private:
  struct Collection {
    std::string node;
    HidAttributes attributes;
  };
  // Guarded by the lock every hidapi call of the process is made under.
  std::map<WString, Collection> enumerated_;
};
