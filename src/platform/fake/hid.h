#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/hid.h"

// HID collections that a test lays out; feature exchanges are answered by a
// function of the request, and every request and open is recorded.
class FakeHid : public Hid {
 public:
  struct Collection {
    WString path;
    HidAttributes attributes;
    bool readWriteRefused = false;      // a read-write open is refused; a no-access open succeeds
    bool openRefused = false;           // every open is refused
    bool vanishesAfterListing = false;  // listed once, then unplugged before any open
    bool attributesUnreadable = false;  // opens, but its attributes cannot be read
    std::function<std::vector<uint8_t>(const std::vector<uint8_t>& request)> answer;
  };

  void AddCollection(Collection collection) { collections_.push_back(std::move(collection)); }
  std::vector<WString> EnumerateCollections() override;
  HidOpenResult Open(const WString& path, Access access) override;
  WString RefusedAdvice() const override { return u"grant access to the device"; }

  int OpenHandles() const { return openHandles_; }
  const std::vector<std::vector<uint8_t>>& Requests() const { return requests_; }
  std::vector<WString>& OpenedPaths() { return openedPaths_; }

 private:
  friend class FakeHidDevice;
  std::vector<Collection> collections_;
  // Polls may run side by side: listing and opening are serialised.
  std::mutex mutex_;
  std::atomic<int> openHandles_{0};
  std::vector<std::vector<uint8_t>> requests_;
  std::vector<WString> openedPaths_;
  std::vector<WString> unplugged_;
};
