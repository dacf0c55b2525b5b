// The Linux HID backend (hidapi on hidraw) with the core's version query, on
// hidraw nodes of the test bed.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <hidapi/hidapi.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/diagnostic_log.h"
#include "device/hid_com.h"
#include "device_test_bed.h"
#include "platform/fake/clock.h"
#include "platform/fake/codepage.h"
#include "platform/fake/files.h"
#include "platform/linux/hid.h"

// The test program's own hid_open_path stands in front of the library's, so that
// every open the backend makes passes here: it counts the opens in flight, and
// lingers a moment to give two of them the chance to meet.
std::atomic<int> opensInFlight{0};
std::atomic<int> mostOpensAtOnce{0};

extern "C" hid_device* hid_open_path(const char* path) {
  using Open = hid_device* (*)(const char*);
  static const auto library = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "hid_open_path"));
  const int now = ++opensInFlight;
  for (int most = mostOpensAtOnce.load(); now > most && !mostOpensAtOnce.compare_exchange_weak(most, now);) {
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  hid_device* device = library(path);
  --opensInFlight;
  return device;
}

namespace {

constexpr uint16_t kOwnVendor = 0x3A61;
constexpr uint16_t kDongle = 0x000E;
constexpr uint16_t kHeadset = 0x000D;

std::vector<uint8_t> Descriptor(const std::vector<std::vector<uint8_t>>& collections) {
  std::vector<uint8_t> all;
  for (const auto& collection : collections) all.insert(all.end(), collection.begin(), collection.end());
  return all;
}

// The version request as the device receives it: report 0xFF, the request, zeros to 64 bytes.
std::vector<uint8_t> VersionRequest() {
  std::vector<uint8_t> request = {0xFF, 0x0A, 0x00, 0xFD, 0x04, 0x07, 0x00, 0x05, 0x02, 0x05};
  request.resize(64);
  return request;
}

TEST(LinuxHidVersion, TheVersionComesFromTheFeatureReportOfTheDeviceAsked) {
  const struct {
    const char* name;
    uint16_t vendor;
    uint16_t product;
    uint16_t asked;
    std::string reply;
    WString version;
  } cases[] = {
      {"dongle", kOwnVendor, kDongle, kDongle, "1.0.5.2", u"v1.0.5.2"},
      {"headset", kOwnVendor, kHeadset, kHeadset, "2.3.0.11", u"v2.3.0.11"},
      {"the other kind asked", kOwnVendor, kHeadset, kDongle, "2.3.0.11", kNoVersion},
      {"partner vendor, never spoken to", 0x2B94, 0x0100, 0x0100, "9.9.9.9", kNoVersion},
  };
  for (const auto& c : cases) {
    DeviceTestBed bed;
    DeviceTestBed::Device device{c.vendor, c.product};
    device.reply = VersionReply(c.reply);
    const std::string node = bed.Plug(device);
    LinuxHid hid;
    FakeClock clock;
    EXPECT_EQ(Utf16ToUtf8(CHIDCom(hid, clock).QueryVersion(c.asked)), Utf16ToUtf8(c.version)) << c.name;
    const bool spokenTo = c.version != kNoVersion;
    EXPECT_EQ(bed.FeaturesSet(node),
              spokenTo ? std::vector<std::vector<uint8_t>>{VersionRequest()} : std::vector<std::vector<uint8_t>>{})
        << c.name;
  }
}

TEST(LinuxHidVersion, AReplyWithoutAVersionGivesTheNoVersionText) {
  DeviceTestBed bed;
  DeviceTestBed::Device device{kOwnVendor, kDongle};
  device.reply.assign(64, 0);
  device.reply[0] = 0xFF;
  device.reply[1] = 0x02;  // a start, but no comma
  device.reply[2] = '1';
  bed.Plug(device);
  LinuxHid hid;
  FakeClock clock;
  EXPECT_EQ(Utf16ToUtf8(CHIDCom(hid, clock).QueryVersion(kDongle)), Utf16ToUtf8(kNoVersion));
}

// Every top-level collection of a node is a collection of its own, as on
// Windows: the version collection is found wherever it stands.
TEST(LinuxHidCollections, EveryCollectionOfANodeIsMatched) {
  const std::vector<uint8_t> version = VersionCollectionDescriptor();
  const std::vector<uint8_t> keyboard = CollectionDescriptor(0x0001, 0x0006);
  const std::vector<uint8_t> consumer = CollectionDescriptor(0x000C, 0x0001);
  const std::vector<uint8_t> otherVendorUsage = CollectionDescriptor(0xFF00, 0x0002);
  const std::vector<uint8_t> otherVendorPage = CollectionDescriptor(0xFF01, 0x0001);
  const struct {
    const char* name;
    std::vector<uint8_t> descriptor;
    bool found;
  } cases[] = {
      {"version alone", version, true},
      {"keyboard, version", Descriptor({keyboard, version}), true},
      {"version, keyboard", Descriptor({version, keyboard}), true},
      {"vendor usage 2, version", Descriptor({otherVendorUsage, version}), true},
      {"vendor page FF01, version", Descriptor({otherVendorPage, version}), true},
      {"keyboard, consumer, vendor usage 2, version", Descriptor({keyboard, consumer, otherVendorUsage, version}),
       true},
      {"keyboard, consumer", Descriptor({keyboard, consumer}), false},
      {"vendor usage 2, vendor page FF01", Descriptor({otherVendorUsage, otherVendorPage}), false},
  };
  for (const auto& c : cases) {
    DeviceTestBed bed;
    DeviceTestBed::Device device{kOwnVendor, kDongle, c.descriptor};
    device.reply = VersionReply("1.0.5.2");
    bed.Plug(device);
    LinuxHid hid;
    FakeClock clock;
    const WString expected = c.found ? u"v1.0.5.2" : kNoVersion;
    EXPECT_EQ(Utf16ToUtf8(CHIDCom(hid, clock).QueryVersion(kDongle)), Utf16ToUtf8(expected)) << c.name;
  }
}

TEST(LinuxHidCollections, EachCollectionIsListedWithItsOwnUsage) {
  DeviceTestBed bed;
  const std::string node = bed.Plug(
      {kOwnVendor, kDongle, Descriptor({CollectionDescriptor(0x0001, 0x0006), VersionCollectionDescriptor()})});
  LinuxHid hid;
  const std::vector<WString> paths = hid.EnumerateCollections();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(Utf16ToUtf8(paths[0]), node);
  EXPECT_EQ(Utf16ToUtf8(paths[1]), node + " collection 2");
  const struct {
    uint16_t usagePage;
    uint16_t usage;
  } expected[] = {{0x0001, 0x0006}, {0xFF00, 0x0001}};
  for (size_t i = 0; i < paths.size(); ++i) {
    HidOpenResult opened = hid.Open(paths[i], Hid::Access::kReadWrite);
    ASSERT_EQ(opened.status, HidOpenStatus::kOpened);
    HidAttributes attributes;
    ASSERT_TRUE(opened.device->ReadAttributes(attributes));
    EXPECT_EQ(attributes.vendorId, kOwnVendor);
    EXPECT_EQ(attributes.productId, kDongle);
    EXPECT_EQ(attributes.usagePage, expected[i].usagePage) << i;
    EXPECT_EQ(attributes.usage, expected[i].usage) << i;
  }
}

// Root may open any file whatever its mode; the calling thread sets aside the
// capabilities that allow it, so that a node's permissions refuse it as they
// refuse an owner without the udev rule.
class FileModesApply {
 public:
  FileModesApply() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header_, lowered);
  }
  ~FileModesApply() { syscall(SYS_capset, &header_, saved_); }
  FileModesApply(const FileModesApply&) = delete;
  FileModesApply& operator=(const FileModesApply&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
};

class LinuxHidLog : public ::testing::Test {
 protected:
  static constexpr char16_t kLogPath[] = u"C:\\LOG\\Corvane HT40Q Xbox Headset Updater_Config.log";

  // The log's messages without their time prefix.
  std::vector<std::string> LogMessages() {
    std::vector<std::string> messages;
    const std::string content = files_.Content(kLogPath);
    for (size_t start = 0; start < content.size();) {
      size_t end = content.find("\r\n", start);
      if (end == std::string::npos) end = content.size();
      messages.push_back(content.substr(start + 17, end - start - 17));
      start = end + 2;
    }
    return messages;
  }

  FakeClock clock_;
  FakeFiles files_;
  FakeCodepage codepage_;
  DiagnosticLog log_{clock_, files_, codepage_};
};

TEST_F(LinuxHidLog, ARefusedNodeIsLoggedOnceWithTheUdevRule) {
  DeviceTestBed bed;
  const std::string node = bed.Plug({kOwnVendor, kDongle});
  bed.Refuse(node);
  LinuxHid hid;
  {
    FileModesApply modes;
    EXPECT_EQ(Utf16ToUtf8(CHIDCom(hid, clock_, &log_).QueryVersion(kDongle)), Utf16ToUtf8(kNoVersion));
  }
  EXPECT_EQ(LogMessages(), std::vector<std::string>{"HID: access to " + node +
                                                    " refused; no udev rule grants this user access: install the "
                                                    "rule /usr/lib/udev/rules.d/70-ht40q-updater.rules (the help "
                                                    "has its text) and replug the device"});
  EXPECT_TRUE(bed.FeaturesSet(node).empty());
}

// One plug starts several polls at once, and each opens every node: an owner's
// keyboard and mouse refuse a user who is not root. hidapi keeps the reason of a
// failed open in one place for the whole process, which each failed open frees
// and replaces, so no two hidapi calls may run at once. The opens are watched
// above (umockdev tracks only 50 failed opens of its nodes: too few to count on
// the race itself).
TEST(LinuxHidOpen, TwoThreadsRefusedAtOnceOpenOneAfterTheOther) {
  DeviceTestBed bed;
  const std::string keyboard = bed.Plug({0x046D, 0xC31C, CollectionDescriptor(0x0001, 0x0006)});
  bed.Refuse(keyboard);
  LinuxHid hid;
  const std::vector<WString> paths = hid.EnumerateCollections();
  ASSERT_EQ(paths.size(), 1u);
  constexpr int kOpens = 10;
  int refused[2] = {0, 0};
  mostOpensAtOnce = 0;
  auto opener = [&](int thread) {
    FileModesApply modes;  // capabilities belong to each thread
    for (int i = 0; i < kOpens; ++i)
      refused[thread] += hid.Open(paths[0], Hid::Access::kReadWrite).status == HidOpenStatus::kRefused ? 1 : 0;
  };
  std::thread first(opener, 0);
  std::thread second(opener, 1);
  first.join();
  second.join();
  EXPECT_EQ(refused[0], kOpens);
  EXPECT_EQ(refused[1], kOpens);
  EXPECT_EQ(mostOpensAtOnce.load(), 1);
}

TEST(LinuxHidOpen, ADeviceThatVanishesAfterTheListingIsGoneNotRefused) {
  DeviceTestBed bed;
  const std::string node = bed.Plug({kOwnVendor, kDongle});
  LinuxHid hid;
  const std::vector<WString> paths = hid.EnumerateCollections();
  ASSERT_EQ(paths.size(), 1u);
  bed.Unplug(node, false);
  EXPECT_EQ(hid.Open(paths[0], Hid::Access::kReadWrite).status, HidOpenStatus::kGone);
  EXPECT_EQ(hid.Open(paths[0], Hid::Access::kNone).device, nullptr);
}

}  // namespace
