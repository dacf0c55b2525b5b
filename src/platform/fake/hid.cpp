/*
 * Plays HID devices from a list held in memory. Open turns a listed path into a FakeHidDevice,
 * which remembers the last request given to SetFeature so that GetFeature can compute its reply
 * from it. Devices report back to the FakeHid that made them, so it must outlive them.
 */
#include "platform/fake/hid.h"

#include <algorithm>

class FakeHidDevice : public HidDevice {
 public:
  FakeHidDevice(FakeHid& hid, const FakeHid::Collection& collection, bool readWrite)
      : hid_(hid), collection_(collection), readWrite_(readWrite) {
    // Atomic, because the destructor lowers the count without taking the mutex that Open holds
    // here.
    ++hid_.openHandles_;
  }
  ~FakeHidDevice() override { --hid_.openHandles_; }

  bool ReadAttributes(HidAttributes& attributes) override {
    if (collection_.attributesUnreadable) return false;
    attributes = collection_.attributes;
    return true;
  }
  bool SetFeature(const uint8_t* report, size_t length) override {
    if (!readWrite_) return false;
    lastRequest_.assign(report, report + length);
    std::lock_guard<std::mutex> lock(hid_.mutex_);
    hid_.requests_.push_back(lastRequest_);
    return true;
  }
  bool GetFeature(uint8_t* report, size_t length) override {
    if (!readWrite_ || !collection_.answer) return false;
    const std::vector<uint8_t> reply = collection_.answer(lastRequest_);
    // Clearing starts at byte 1, so an empty reply leaves the caller's report identifier in place.
    // A 3-byte reply to an 8-byte buffer sets bytes 0 to 2 and leaves 3 to 7 zero; a longer reply
    // is cut to the buffer.
    std::fill(report + 1, report + length, 0);
    std::copy_n(reply.begin(), std::min(reply.size(), length), report);
    return true;
  }

 private:
  FakeHid& hid_;
  // Points into the hid's vector, so add no collection while a device is open: growth would move
  // the elements.
  const FakeHid::Collection& collection_;
  bool readWrite_;
  std::vector<uint8_t> lastRequest_;
};

std::vector<WString> FakeHid::EnumerateCollections() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<WString> paths;
  for (const auto& collection : collections_) {
    if (std::find(unplugged_.begin(), unplugged_.end(), collection.path) != unplugged_.end()) continue;
    paths.push_back(collection.path);
    // Marked after its path is added, so this listing shows it while later listings and opens do
    // not.
    if (collection.vanishesAfterListing) unplugged_.push_back(collection.path);
  }
  return paths;
}

HidOpenResult FakeHid::Open(const WString& path, Access access) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::find(unplugged_.begin(), unplugged_.end(), path) != unplugged_.end()) return {};
  for (const auto& collection : collections_) {
    if (collection.path != path) continue;
    if (collection.openRefused || (access == Access::kReadWrite && collection.readWriteRefused))
      return {nullptr, HidOpenStatus::kRefused};
    openedPaths_.push_back(path);
    return {std::make_unique<FakeHidDevice>(*this, collection, access == Access::kReadWrite), HidOpenStatus::kOpened};
  }
  return {};
}
