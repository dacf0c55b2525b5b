#include "platform/linux/hid.h"

#include <hidapi/hidapi.h>
#include <sys/stat.h>

namespace {

class LinuxHidDevice : public HidDevice {
 public:
  LinuxHidDevice(hid_device* device, HidAttributes attributes) : device_(device), attributes_(attributes) {}
  ~LinuxHidDevice() override {
    if (device_ != nullptr) hid_close(device_);
  }
  bool ReadAttributes(HidAttributes& attributes) override {
    attributes = attributes_;
    return true;
  }
  bool SetFeature(const uint8_t* report, size_t length) override {
    return device_ != nullptr && hid_send_feature_report(device_, report, length) >= 0;
  }
  bool GetFeature(uint8_t* report, size_t length) override {
    return device_ != nullptr && hid_get_feature_report(device_, report, length) >= 0;
  }

 private:
  hid_device* device_;  // null for a collection opened without access rights
  HidAttributes attributes_;
};

}  // namespace

LinuxHid::LinuxHid() { hid_init(); }

LinuxHid::~LinuxHid() { hid_exit(); }

std::vector<WString> LinuxHid::EnumerateCollections() {
  std::vector<WString> paths;
  std::lock_guard<std::mutex> lock(mutex_);
  enumerated_.clear();
  hid_device_info* list = hid_enumerate(0, 0);
  for (hid_device_info* info = list; info != nullptr; info = info->next) {
    const WString path = Utf8ToUtf16(info->path);
    enumerated_[path] = HidAttributes{info->vendor_id, info->product_id, info->usage_page, info->usage};
    paths.push_back(path);
  }
  hid_free_enumeration(list);
  return paths;
}

std::unique_ptr<HidDevice> LinuxHid::Open(const WString& path, Access access) {
  HidAttributes attributes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = enumerated_.find(path);
    if (found == enumerated_.end()) return nullptr;
    attributes = found->second;
  }
  const std::string narrow = Utf16ToUtf8(path);
  if (access == Access::kReadWrite) {
    hid_device* device = hid_open_path(narrow.c_str());
    if (device == nullptr) return nullptr;
    return std::make_unique<LinuxHidDevice>(device, attributes);
  }
  // Without access rights the node can still be seen; the attributes come from the enumeration.
  struct stat info {};
  if (stat(narrow.c_str(), &info) != 0) return nullptr;
  return std::make_unique<LinuxHidDevice>(nullptr, attributes);
}
