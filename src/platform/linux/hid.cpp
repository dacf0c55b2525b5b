#include "platform/linux/hid.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace {

// hidapi keeps its last error in one pointer for the whole process, which every
// failed open frees and replaces: two polls opening nodes that refuse them at
// the same moment (an owner's keyboard and mouse do) would free it twice. Every
// hidapi call of the process is made under this one lock; it also guards the
// collections listed last.
std::mutex& HidapiLock() {
  static std::mutex lock;
  return lock;
}

class LinuxHidDevice : public HidDevice {
 public:
  LinuxHidDevice(hid_device* device, HidAttributes attributes) : device_(device), attributes_(attributes) {}
  ~LinuxHidDevice() override {
    if (device_ == nullptr) return;
    std::lock_guard<std::mutex> lock(HidapiLock());
    hid_close(device_);
  }
  bool ReadAttributes(HidAttributes& attributes) override {
    attributes = attributes_;
    return true;
  }
  bool SetFeature(const uint8_t* report, size_t length) override {
    if (device_ == nullptr) return false;
    std::lock_guard<std::mutex> lock(HidapiLock());
    return hid_send_feature_report(device_, report, length) >= 0;
  }
  bool GetFeature(uint8_t* report, size_t length) override {
    if (device_ == nullptr) return false;
    std::lock_guard<std::mutex> lock(HidapiLock());
    return hid_get_feature_report(device_, report, length) >= 0;
  }

 private:
  hid_device* device_;  // null for a collection opened without access rights
  HidAttributes attributes_;
};

// hidapi does not say why an open failed; the node is asked once more directly.
HidOpenStatus WhyNotOpened(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  const int error = errno;
  if (fd >= 0) {
    // Opened now after all: whatever stopped hidapi is not the access rights.
    close(fd);
    return HidOpenStatus::kGone;
  }
  return error == EACCES || error == EPERM ? HidOpenStatus::kRefused : HidOpenStatus::kGone;
}

}  // namespace

LinuxHid::LinuxHid() {
  std::lock_guard<std::mutex> lock(HidapiLock());
  hid_init();
}

LinuxHid::~LinuxHid() {
  std::lock_guard<std::mutex> lock(HidapiLock());
  hid_exit();
}

std::vector<WString> LinuxHid::EnumerateCollections() {
  std::vector<WString> paths;
  std::map<std::string, int> collectionsOfNode;
  std::lock_guard<std::mutex> lock(HidapiLock());
  enumerated_.clear();
  hid_device_info* list = hid_enumerate(0, 0);
  for (hid_device_info* info = list; info != nullptr; info = info->next) {
    // hidapi lists a node once per collection, in the order of its report descriptor.
    const int number = ++collectionsOfNode[info->path];
    WString path = NativeToWide(info->path);
    if (number > 1) path += u" collection " + Utf8ToUtf16(std::to_string(number));
    const HidAttributes attributes{info->vendor_id, info->product_id, info->usage_page, info->usage};
    enumerated_[path] = Collection{info->path, attributes};
    paths.push_back(path);
  }
  hid_free_enumeration(list);
  return paths;
}

HidOpenResult LinuxHid::Open(const WString& path, Access access) {
  Collection collection;
  hid_device* device = nullptr;
  {
    std::lock_guard<std::mutex> lock(HidapiLock());
    const auto found = enumerated_.find(path);
    if (found == enumerated_.end()) return {};
    collection = found->second;
    if (access == Access::kReadWrite) device = hid_open_path(collection.node.c_str());
  }
  const std::string& node = collection.node;
  if (access == Access::kReadWrite) {
    if (device == nullptr) return {nullptr, WhyNotOpened(node)};
    return {std::make_unique<LinuxHidDevice>(device, collection.attributes), HidOpenStatus::kOpened};
  }
  // Without access rights the node can still be seen; the attributes come from the enumeration.
  struct stat info {};
  if (stat(node.c_str(), &info) != 0) return {};
  return {std::make_unique<LinuxHidDevice>(nullptr, collection.attributes), HidOpenStatus::kOpened};
}

WString LinuxHid::RefusedAdvice() const {
  return u"no udev rule grants this user access: install the rule /usr/lib/udev/rules.d/70-ht40q-updater.rules "
         u"(the help has its text) and replug the device";
}
