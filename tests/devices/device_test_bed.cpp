#include "device_test_bed.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

struct DeviceTestBed::Plugged {
  std::string node;                   // "/dev/hidraw3"
  std::vector<std::string> syspaths;  // the USB device first, the hidraw node last
  std::string usbNode;                // "/dev/bus/usb/001/002"
  int nodeFd = -1;                    // keep the nodes' pipes open while plugged
  int usbNodeFd = -1;
  Device device;
  UMockdevIoctlBase* handler = nullptr;
  std::vector<std::vector<uint8_t>> featuresSet;
};

namespace {

// Longer than the program lets devices settle after a notice: a check made in
// the moment between a removal's uevents and its leaving would still find it.
constexpr unsigned kRemovalLagMs = 100;

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  char digits[3];
  for (uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  return text;
}

__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
  char text[160];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

// What the kernel shows in the USB device's "descriptors" attribute: the device
// descriptor, then its one configuration with the HID interface, the HID
// descriptor and the interrupt endpoint, multi-byte fields little-endian.
std::vector<uint8_t> UsbDescriptors(const DeviceTestBed::Device& device) {
  const auto low = [](size_t value) { return static_cast<uint8_t>(value & 0xFF); };
  const auto high = [](size_t value) { return static_cast<uint8_t>((value >> 8) & 0xFF); };
  const uint16_t vid = device.vendorId, pid = device.productId;
  const size_t reportLength = device.reportDescriptor.size();
  // USB 2.0, class per interface, 64-byte control endpoint, release 1.00,
  // manufacturer and product strings 1 and 2, one configuration.
  std::vector<uint8_t> all = {18,        0x01,     0x00,      0x02, 0,    0, 0, 64, low(vid),
                              high(vid), low(pid), high(pid), 0x00, 0x01, 1, 2, 0,  1};
  // Configuration 1 of 34 bytes with one interface, bus-powered, 100 mA.
  const uint8_t configuration[] = {9, 0x02, 34, 0, 1, 1, 0, 0x80, 50};
  // Interface 0, one endpoint, HID class.
  const uint8_t interface[] = {9, 0x04, 0, 0, 1, 0x03, 0, 0, 0};
  // HID 1.11 with one report descriptor.
  const uint8_t hid[] = {9, 0x21, 0x11, 0x01, 0, 1, 0x22, low(reportLength), high(reportLength)};
  // Endpoint 1 IN, interrupt, 64 bytes, every 10 ms.
  const uint8_t endpoint[] = {7, 0x05, 0x81, 0x03, 64, 0, 10};
  for (const auto& part : {std::begin(configuration), std::begin(interface), std::begin(hid), std::begin(endpoint)})
    all.insert(all.end(), part, part + part[0]);
  return all;
}

// The parts of one device in umockdev's record format, as the kernel lays them
// out: USB device, its HID interface, the HID device, the hidraw node.
std::string DeviceRecords(const DeviceTestBed::Device& device, unsigned number, std::vector<std::string>& devpaths) {
  const std::string usb = Format("/devices/pci0000:00/0000:00:14.0/usb1/1-%u", number + 1);
  const std::string interface = usb + Format("/1-%u:1.0", number + 1);
  const std::string hid = interface + Format("/0003:%04X:%04X.%04X", device.vendorId, device.productId, number + 1);
  const std::string hidraw = hid + Format("/hidraw/hidraw%u", number);
  devpaths = {usb, interface, hid, hidraw};
  std::string records;
  records += "P: " + usb + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n";
  records += Format("E: PRODUCT=%x/%x/100\nA: idVendor=%04x\\n\nA: idProduct=%04x\\n\n", device.vendorId,
                    device.productId, device.vendorId, device.productId);
  records +=
      "A: bcdDevice=0100\\n\nA: manufacturer=" + device.manufacturer + "\\n\nA: product=" + device.product + "\\n\n";
  records += Format("E: DEVNAME=/dev/bus/usb/001/%03u\nE: BUSNUM=001\nE: DEVNUM=%03u\n", number + 2, number + 2);
  records += Format("E: MAJOR=189\nE: MINOR=%u\nA: dev=189:%u\\n\n", number + 1, number + 1);
  records += Format("A: busnum=1\\n\nA: devnum=%u\\n\nA: speed=12\\n\nA: bConfigurationValue=1\\n\n", number + 2);
  records += "A: bNumConfigurations=1\\n\nA: bDeviceClass=00\\n\n";
  records += "H: descriptors=" + Hex(UsbDescriptors(device)) + "\n\n";
  records += "P: " + interface + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: INTERFACE=3/0/0\n";
  records += "A: bInterfaceNumber=00\\n\n\n";
  records += "P: " + hid + "\nE: SUBSYSTEM=hid\n";
  records += Format("E: HID_ID=0003:%08X:%08X\n", device.vendorId, device.productId);
  records += "E: HID_NAME=" + device.manufacturer + " " + device.product + "\nE: HID_UNIQ=\n";
  records += "H: report_descriptor=" + Hex(device.reportDescriptor) + "\n\n";
  // hidapi finds the descriptor through the node's "device" link; the node
  // itself is made by Plug.
  records += "P: " + hidraw + Format("\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/hidraw%u\n", number);
  records += Format("E: MAJOR=240\nE: MINOR=%u\nA: dev=240:%u\\n\nL: device=../../../", number, number);
  records += hid.substr(hid.rfind('/') + 1) + "\n";
  return records;
}

bool Is(unsigned long request, unsigned long kind) {
  return _IOC_TYPE(request) == _IOC_TYPE(kind) && _IOC_NR(request) == _IOC_NR(kind) &&
         _IOC_DIR(request) == _IOC_DIR(kind);
}

// Copies `bytes` into the client's memory that the ioctl argument points to.
bool Answer(UMockdevIoctlClient* client, std::vector<uint8_t> bytes, size_t length) {
  bytes.resize(length);
  UMockdevIoctlData* data = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, length, nullptr);
  if (data == nullptr) return false;
  umockdev_ioctl_data_update(data, 0, bytes.data(), static_cast<gint>(length));
  g_object_unref(data);
  return true;
}

std::vector<uint8_t> Fetch(UMockdevIoctlClient* client, size_t length) {
  UMockdevIoctlData* data = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, length, nullptr);
  if (data == nullptr) return {};
  std::vector<uint8_t> bytes(data->data, data->data + data->data_len);
  g_object_unref(data);
  return bytes;
}

// Device nodes are pipes that the test bed holds open for reading and
// writing; their permissions can refuse an open like a device node's. A
// program that waits on a node must wait as on the kernel's node:
// - the hidraw node of a device without input reports never has anything to
//   read, so a reader that waits for input reports (Wine's HID bus driver)
//   waits, instead of reading a plain file's bytes as a report the device does
//   not describe: an empty pipe;
// - a usbfs node is ready for writing only when a submitted transfer has
//   ended, and libusb, which waits for that on every device it has opened,
//   must not be woken with none: a full pipe.
// Each is made before the device's uevents announce it.
enum class NodeKind { kNothingToRead, kNothingEnded };

void MakeFolders(const std::string& file) {
  for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
    mkdir(file.substr(0, slash).c_str(), 0755);
}

// The POSIX access list of a file as the kernel keeps it in its
// "system.posix_acl_access" attribute (little-endian, entries ordered by tag).
struct AclHeader {
  uint32_t version;
};
struct AclEntry {
  uint16_t tag;
  uint16_t permissions;
  uint32_t id;
};
constexpr uint32_t kAclVersion = 2;
constexpr uint16_t kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04, kAclMask = 0x10, kAclOther = 0x20;
constexpr uint32_t kAclNoId = 0xFFFFFFFF;

// Adds an entry that lets `user` read and write the file to its mode's
// permissions, as udev's uaccess does for the seat's user: `getfacl` shows
// "user:NAME:rw-", `ls` the mask as the group's permissions.
void GrantReadWrite(const std::string& file, uid_t user) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) throw std::runtime_error("cannot read the mode of " + file);
  const auto bits = [&](int shift) { return static_cast<uint16_t>((info.st_mode >> shift) & 07); };
  const AclHeader header{kAclVersion};
  const AclEntry entries[] = {{kAclUserObj, bits(6), kAclNoId},
                              {kAclUser, 06, static_cast<uint32_t>(user)},
                              {kAclGroupObj, bits(3), kAclNoId},
                              {kAclMask, static_cast<uint16_t>(06 | bits(3)), kAclNoId},
                              {kAclOther, bits(0), kAclNoId}};
  std::vector<char> value(sizeof header + sizeof entries);
  std::memcpy(value.data(), &header, sizeof header);
  std::memcpy(value.data() + sizeof header, entries, sizeof entries);
  if (setxattr(file.c_str(), "system.posix_acl_access", value.data(), value.size(), 0) != 0)
    throw std::runtime_error("cannot give " + file + " an access list: " + std::strerror(errno));
}

int MakeNode(const std::string& file, NodeKind kind, mode_t mode = 0644, std::optional<uid_t> grantedUser = {}) {
  MakeFolders(file);
  if (mkfifo(file.c_str(), 0644) != 0)
    throw std::runtime_error("cannot make the node " + file + ": " + std::strerror(errno));
  const int fd = open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the node " + file + ": " + std::strerror(errno));
  if (kind == NodeKind::kNothingEnded) {
    const std::vector<char> filler(4096, 0);
    while (write(fd, filler.data(), filler.size()) > 0) {
    }
  }
  // The mode is set apart from the making, whatever the process's umask.
  if (chmod(file.c_str(), mode) != 0)
    throw std::runtime_error("cannot set the mode of " + file + ": " + std::strerror(errno));
  if (grantedUser) GrantReadWrite(file, *grantedUser);
  return fd;
}

// umockdev's plumbing serves programs of any user, whatever the nodes' own
// permissions: the preload library of a program binds its uevent sockets in the
// root folder, and on every open of a file under /dev (even one refused)
// connects to the ioctl socket of the node, or the default one, and ends the
// program when it cannot. The root folder is open to all as /tmp is (sticky),
// and each ioctl socket may be connected to by all.
void OpenPlumbing(const std::string& root, const std::string& socket) {
  if (chmod(root.c_str(), 01777) != 0 || chmod((root + "/ioctl").c_str(), 0755) != 0 ||
      chmod((root + "/ioctl/" + socket).c_str(), 0666) != 0)
    throw std::runtime_error("cannot open the test bed's plumbing to all users: " + std::string(std::strerror(errno)));
}

}  // namespace

std::vector<uint8_t> CollectionDescriptor(uint16_t usagePage, uint16_t usage) {
  return {0x06,
          static_cast<uint8_t>(usagePage),
          static_cast<uint8_t>(usagePage >> 8),  // Usage Page
          0x0A,
          static_cast<uint8_t>(usage),
          static_cast<uint8_t>(usage >> 8),  // Usage
          0xA1,
          0x01,  // Collection (Application)
          0x15,
          0x00,
          0x26,
          0xFF,
          0x00,
          0x75,
          0x08,
          0x95,
          0x01,
          0x09,
          0x01,  // one byte
          0x81,
          0x02,   // Input
          0xC0};  // End Collection
}

std::vector<uint8_t> VersionCollectionDescriptor() {
  return {0x06, 0x00, 0xFF,        // Usage Page (vendor 0xFF00)
          0x09, 0x01,              // Usage (0x0001)
          0xA1, 0x01,              // Collection (Application)
          0x85, 0xFF,              // Report ID 0xFF
          0x15, 0x00, 0x26, 0xFF,  // Logical 0..255
          0x00, 0x75, 0x08,        // 8 bits
          0x95, 0x3F,              // 63 of them
          0x09, 0x01, 0xB1, 0x02,  // Feature
          0xC0};                   // End Collection
}

std::vector<uint8_t> VersionReply(const std::string& version) {
  std::vector<uint8_t> reply(64, 0);
  const uint8_t head[] = {0xFF, 0x0A, 0x00, 0xFD, 0x04, 0x02};
  std::copy(std::begin(head), std::end(head), reply.begin());
  const size_t length = std::min(version.size(), reply.size() - sizeof head - 1);
  std::copy_n(version.begin(), length, reply.begin() + sizeof head);
  reply[sizeof head + length] = 0x2C;
  return reply;
}

DeviceTestBed::DeviceTestBed() : testbed_(umockdev_testbed_new()) { OpenPlumbing(RootDir(), "_default"); }

DeviceTestBed::~DeviceTestBed() {
  for (auto& plugged : plugged_) {
    g_object_unref(plugged->handler);
    close(plugged->nodeFd);
    close(plugged->usbNodeFd);
  }
  g_object_unref(testbed_);
}

std::string DeviceTestBed::RootDir() const {
  gchar* root = umockdev_testbed_get_root_dir(testbed_);
  std::string dir = root;
  g_free(root);
  return dir;
}

std::string DeviceTestBed::Plug(const Device& device) {
  auto owned = std::make_unique<Plugged>();
  Plugged* plugged = owned.get();
  plugged->device = device;
  const unsigned number = nextNumber_++;
  plugged->node = Format("/dev/hidraw%u", number);
  const std::string records = DeviceRecords(device, number, plugged->syspaths);
  for (std::string& path : plugged->syspaths) path = "/sys" + path;
  // The node answers before the uevents announce it: a program that opens it
  // as soon as it hears of it finds the device whole.
  plugged->usbNode = Format("/dev/bus/usb/001/%03u", number + 2);
  plugged->nodeFd = MakeNode(RootDir() + plugged->node, NodeKind::kNothingToRead, device.nodeMode, device.grantedUser);
  plugged->usbNodeFd = MakeNode(RootDir() + plugged->usbNode, NodeKind::kNothingEnded);
  plugged->handler = umockdev_ioctl_base_new();
  g_signal_connect(plugged->handler, "handle-ioctl", G_CALLBACK(OnIoctl), this);
  GError* error = nullptr;
  if (!umockdev_testbed_attach_ioctl(testbed_, plugged->node.c_str(), plugged->handler, &error)) {
    g_error_free(error);
    throw std::runtime_error("no ioctl handler for " + plugged->node);
  }
  OpenPlumbing(RootDir(), plugged->node);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    plugged_.push_back(std::move(owned));
  }
  if (!umockdev_testbed_add_from_string(testbed_, records.c_str(), &error)) {
    const std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("the test bed refused the device: " + message);
  }
  // In what umockdev takes for its mock environment it announces what it adds by itself.
  if (!umockdev_in_mock_environment())
    for (const std::string& path : plugged->syspaths) umockdev_testbed_uevent(testbed_, path.c_str(), "add");
  return plugged->node;
}

void DeviceTestBed::Unplug(const std::string& node, bool announce) {
  std::unique_ptr<Plugged> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = std::find_if(plugged_.begin(), plugged_.end(), [&](const auto& p) { return p->node == node; });
    if (found == plugged_.end()) return;
    gone = std::move(*found);
    plugged_.erase(found);
  }
  // The kernel announces the parts from the node up, while they can still be
  // read; they leave a moment later, a long moment on a busy machine.
  if (announce) {
    for (auto path = gone->syspaths.rbegin(); path != gone->syspaths.rend(); ++path)
      umockdev_testbed_uevent(testbed_, path->c_str(), "remove");
    g_usleep(kRemovalLagMs * 1000);
  }
  umockdev_testbed_detach_ioctl(testbed_, node.c_str(), nullptr);
  for (auto path = gone->syspaths.rbegin(); path != gone->syspaths.rend(); ++path)
    umockdev_testbed_remove_device(testbed_, path->c_str());
  g_object_unref(gone->handler);
  for (const std::string& file : {gone->node, gone->usbNode}) unlink((RootDir() + file).c_str());
  close(gone->nodeFd);
  close(gone->usbNodeFd);
}

void DeviceTestBed::UnplugAll() {
  std::vector<std::string> nodes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& plugged : plugged_) nodes.push_back(plugged->node);
  }
  for (const std::string& node : nodes) Unplug(node);
}

void DeviceTestBed::Uevent(const std::string& node, const char* action) {
  std::string syspath;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Plugged* plugged = Find(node)) syspath = plugged->syspaths.back();
  }
  if (!syspath.empty()) umockdev_testbed_uevent(testbed_, syspath.c_str(), action);
}

void DeviceTestBed::Refuse(const std::string& node) {
  const std::string file = RootDir() + node;
  if (chmod(file.c_str(), 0) != 0) throw std::runtime_error("cannot close " + file + ": " + std::strerror(errno));
}

std::vector<std::vector<uint8_t>> DeviceTestBed::FeaturesSet(const std::string& node) {
  std::lock_guard<std::mutex> lock(mutex_);
  Plugged* plugged = Find(node);
  return plugged != nullptr ? plugged->featuresSet : std::vector<std::vector<uint8_t>>{};
}

DeviceTestBed::Plugged* DeviceTestBed::Find(const std::string& node) {
  for (auto& plugged : plugged_)
    if (plugged->node == node) return plugged.get();
  return nullptr;
}

// Answers hidraw's ioctls the way the kernel's hidraw driver does for a device
// whose version report is the plugged reply.
int DeviceTestBed::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  auto* bed = static_cast<DeviceTestBed*>(self);
  const unsigned long request = umockdev_ioctl_client_get_request(client);
  const size_t length = _IOC_SIZE(request);
  std::lock_guard<std::mutex> lock(bed->mutex_);
  Plugged* plugged = bed->Find(umockdev_ioctl_client_get_devnode(client));
  if (plugged == nullptr) {
    umockdev_ioctl_client_complete(client, -1, ENODEV);
    return TRUE;
  }
  const Device& device = plugged->device;
  long result = -1;
  int error = 0;
  if (request == HIDIOCGRDESCSIZE) {
    const int size = static_cast<int>(device.reportDescriptor.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(&size);
    result = Answer(client, {bytes, bytes + sizeof size}, sizeof size) ? 0 : (error = EFAULT, -1);
  } else if (request == HIDIOCGRDESC) {
    std::vector<uint8_t> descriptor(sizeof(uint32_t));
    const uint32_t size = static_cast<uint32_t>(device.reportDescriptor.size());
    std::memcpy(descriptor.data(), &size, sizeof size);
    descriptor.insert(descriptor.end(), device.reportDescriptor.begin(), device.reportDescriptor.end());
    result = Answer(client, descriptor, descriptor.size()) ? 0 : (error = EFAULT, -1);
  } else if (request == HIDIOCGRAWINFO) {
    hidraw_devinfo info{3 /* BUS_USB */, static_cast<__s16>(device.vendorId), static_cast<__s16>(device.productId)};
    const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    result = Answer(client, {bytes, bytes + sizeof info}, sizeof info) ? 0 : (error = EFAULT, -1);
  } else if (Is(request, HIDIOCSFEATURE(0)) && length > 0) {
    plugged->featuresSet.push_back(Fetch(client, length));
    result = static_cast<long>(length);
  } else if (Is(request, HIDIOCGFEATURE(0)) && length > 0) {
    // The kernel fills the buffer from the device's answer, report identifier first.
    const std::vector<uint8_t> asked = Fetch(client, length);
    if (!asked.empty() && !device.reply.empty() && asked[0] == device.reply[0]) {
      result = Answer(client, device.reply, length) ? static_cast<long>(std::min(length, device.reply.size())) : -1;
    } else {
      error = EPIPE;  // no such feature report
    }
  } else {
    error = ENOTTY;
  }
  umockdev_ioctl_client_complete(client, result, result < 0 ? (error != 0 ? error : EFAULT) : 0);
  return TRUE;
}

void EnterMockEnvironment(char** argv) {
  constexpr char kPreload[] = "libumockdev-preload.so.0";
  const char* preload = std::getenv("LD_PRELOAD");
  const std::string loaded = preload != nullptr ? preload : "";
  if (loaded.find(kPreload) != std::string::npos) return;
  setenv("LD_PRELOAD", (std::string(kPreload) + (loaded.empty() ? "" : ":" + loaded)).c_str(), 1);
  // Under AddressSanitizer the preload library comes before its runtime, which
  // it would refuse; the sanitizer's interceptors still wrap what umockdev's pass on.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string options = sanitizer != nullptr ? sanitizer : "";
  setenv("ASAN_OPTIONS", (options + (options.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
  execv("/proc/self/exe", argv);
  std::perror("cannot start again with umockdev's preload library");
  std::exit(1);
}
