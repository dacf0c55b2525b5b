// A stand-in for the udev daemon's announcement of a device event, for tests
// and the demo: sends one message in the udev monitor format to the "udev"
// netlink multicast group, as the daemon does after it has processed a device.
// Programs that watch a libudev monitor on that group receive it like any other
// hidraw event. Needs root (CAP_NET_ADMIN) to send to the group.
// Usage: send_udev_event [--on-line] [add|remove] [subsystem]   (default: add hidraw)
// With --on-line it prints "ready" and sends once it reads a line, so that a
// measurement can start its clock at the moment it asks for the event.
#include <arpa/inet.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kUdevGroup = 2;
constexpr uint32_t kMonitorMagic = 0xfeedcafe;

// The header the udev daemon puts before the properties; the hashes and the
// magic are in network byte order, as the monitors' socket filters read them.
struct MonitorHeader {
  char prefix[8];
  uint32_t magic;
  uint32_t headerSize;
  uint32_t propertiesOffset;
  uint32_t propertiesLength;
  uint32_t subsystemHash;
  uint32_t devtypeHash;
  uint32_t tagBloomHigh;
  uint32_t tagBloomLow;
};

// MurmurHash2 (32 bits), the hash the monitors' filters compare subsystems with.
uint32_t MurmurHash2(const std::string& text, uint32_t seed) {
  const uint32_t m = 0x5bd1e995;
  const int r = 24;
  size_t length = text.size();
  uint32_t h = seed ^ static_cast<uint32_t>(length);
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  while (length >= 4) {
    uint32_t k = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    data += 4;
    length -= 4;
  }
  switch (length) {
    case 3: h ^= data[2] << 16; [[fallthrough]];
    case 2: h ^= data[1] << 8; [[fallthrough]];
    case 1: h ^= data[0]; h *= m;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--on-line") == 0) {
    std::puts("ready");
    std::fflush(stdout);
    if (std::getchar() == EOF) return 1;
    --argc, ++argv;
  }
  const std::string action = argc > 1 ? argv[1] : "add";
  const std::string subsystem = argc > 2 ? argv[2] : "hidraw";

  std::string properties;
  for (const std::string& property : {"ACTION=" + action, "SUBSYSTEM=" + subsystem,
                                      std::string("DEVPATH=/devices/virtual/test"), std::string("SEQNUM=1")}) {
    properties += property;
    properties += '\0';
  }

  MonitorHeader header{};
  std::memcpy(header.prefix, "libudev", 8);
  header.magic = htonl(kMonitorMagic);
  header.headerSize = sizeof header;
  header.propertiesOffset = sizeof header;
  header.propertiesLength = static_cast<uint32_t>(properties.size());
  header.subsystemHash = htonl(MurmurHash2(subsystem, 0));

  const int sock = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
  if (sock < 0) {
    std::fprintf(stderr, "send_udev_event: no netlink socket: %s\n", std::strerror(errno));
    return 1;
  }
  sockaddr_nl destination{};
  destination.nl_family = AF_NETLINK;
  destination.nl_groups = kUdevGroup;
  iovec parts[2] = {{&header, sizeof header}, {properties.data(), properties.size()}};
  msghdr message{};
  message.msg_name = &destination;
  message.msg_namelen = sizeof destination;
  message.msg_iov = parts;
  message.msg_iovlen = 2;
  // With no listener the kernel answers ECONNREFUSED; the message went out all the same.
  if (sendmsg(sock, &message, 0) < 0 && errno != ECONNREFUSED) {
    std::fprintf(stderr, "send_udev_event: the udev group refused the message: %s\n", std::strerror(errno));
    close(sock);
    return 1;
  }
  close(sock);
  return 0;
}
