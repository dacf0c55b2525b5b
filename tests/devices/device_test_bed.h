// Emulated USB HID devices for the Linux device paths and for Wine's USB and
// HID drivers, on umockdev: each plugged device is a USB device with one HID
// interface (its descriptors in sysfs and a usbfs node, enough for libusb to
// list and open it), its HID device with a report descriptor, and a hidraw node
// whose ioctls this test bed answers (the report descriptor, and the feature
// reports of the version query). Programs see the devices when they run with
// umockdev's preload library and UMOCKDEV_DIR set to RootDir(); uevents reach
// their libudev monitors.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct _UMockdevTestbed;
struct _UMockdevIoctlBase;
struct _UMockdevIoctlClient;

// Report descriptor items of one top-level collection.
std::vector<uint8_t> CollectionDescriptor(uint16_t usagePage, uint16_t usage);
// The devices' own descriptor: the vendor collection with report 0xFF, one
// 64-byte feature report (63 bytes after the report identifier).
std::vector<uint8_t> VersionCollectionDescriptor();
// A 64-byte version reply as a device gives it: report 0xFF, 0x02, the text, a comma.
std::vector<uint8_t> VersionReply(const std::string& version);

class DeviceTestBed {
 public:
  struct Device {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::vector<uint8_t> reportDescriptor = VersionCollectionDescriptor();
    std::vector<uint8_t> reply = VersionReply("1.0.0.0");
    std::string manufacturer = "Corvane";
    std::string product = "HT40Q";
    // The hidraw node's permissions as udev leaves them, and the user that an
    // access list entry lets read and write it (what the uaccess tag of a rule
    // gives the seat's user). Both are set before the device is announced.
    mode_t nodeMode = 0644;
    std::optional<uid_t> grantedUser = std::nullopt;
  };

  DeviceTestBed();
  ~DeviceTestBed();
  DeviceTestBed(const DeviceTestBed&) = delete;
  DeviceTestBed& operator=(const DeviceTestBed&) = delete;

  // The folder programs find the emulated /sys and /dev in (UMOCKDEV_DIR).
  std::string RootDir() const;

  // Plugs a device and returns its hidraw node ("/dev/hidraw0"); the kernel's
  // "add" uevents are sent for each of its parts.
  std::string Plug(const Device& device);
  // Unplugs the device of a node: "remove" uevents (with `announce`), then its
  // parts leave /sys and /dev.
  void Unplug(const std::string& node, bool announce = true);
  void UnplugAll();
  // Sends one uevent for the hidraw part of the device of a node.
  void Uevent(const std::string& node, const char* action);
  // The node stays, but opening it is refused to this user (permissions).
  void Refuse(const std::string& node);
  // Every feature report set on a node so far, in order.
  std::vector<std::vector<uint8_t>> FeaturesSet(const std::string& node);

 private:
  struct Plugged;
  static int OnIoctl(_UMockdevIoctlBase* handler, _UMockdevIoctlClient* client, void* self);
  Plugged* Find(const std::string& node);

  _UMockdevTestbed* testbed_;
  std::mutex mutex_;  // the ioctl handler runs on the test bed's own thread
  std::vector<std::unique_ptr<Plugged>> plugged_;
  unsigned nextNumber_ = 0;
};

// Makes the process itself see the test bed: when umockdev's preload library
// is not loaded yet, the program starts itself again with it. Call first in main.
void EnterMockEnvironment(char** argv);
