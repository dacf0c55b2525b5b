// The device test bed as a program, for the end-to-end tests and the demo: it
// keeps the emulated dongle and headset while the updater runs beside it.
//
//   device_test_bed serve FOLDER [--owner UID] [--desktop]
//                                       runs the test bed; writes FOLDER/root (the
//                                       UMOCKDEV_DIR for the updater) once ready
//   device_test_bed FOLDER attach none|dongle|headset|both
//                                       plugs and unplugs so that exactly these
//                                       devices are attached; returns when done
//
// With --desktop, a keyboard and a mouse of other vendors are attached from the
// start, as on a desktop; their hidraw nodes are root's alone (0600), as udev
// leaves them. The dongle's and the headset's hidraw nodes are made 0600 as well; with
// --owner, an access list entry lets that user read and write them, as the
// packaged udev rule's uaccess tag does for the user at the seat.
//
// The updater sees the devices when started with
// LD_PRELOAD=libumockdev-preload.so.0 and UMOCKDEV_DIR set to the root.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "device_test_bed.h"

namespace {

struct Kind {
  const char* name;
  uint16_t vendorId;
  uint16_t productId;
  const char* version;
};
constexpr Kind kKinds[] = {{"dongle", 0x3A61, 0x000E, "1.0.5.2"}, {"headset", 0x3A61, 0x000D, "2.0.9.3"}};

// What else a desktop has attached: generic desktop collections of other vendors.
struct Other {
  uint16_t vendorId;
  uint16_t productId;
  uint16_t usage;  // on the generic desktop page
  const char* manufacturer;
  const char* product;
};
constexpr Other kOthers[] = {{0x04D9, 0x1702, 0x0006, "Generic", "USB Keyboard"},
                             {0x093A, 0x2510, 0x0002, "Generic", "USB Optical Mouse"}};
constexpr mode_t kHidrawMode = 0600;  // udev's default for a hidraw node

volatile std::sig_atomic_t stopping = 0;

// Carries out one command; the answer is "ok" or what went wrong.
std::string Run(DeviceTestBed& bed, std::map<std::string, std::string>& attached, std::optional<uid_t> owner,
                const std::string& line) {
  std::istringstream words(line);
  std::string verb, which;
  words >> verb >> which;
  if (verb != "attach" || (which != "none" && which != "dongle" && which != "headset" && which != "both"))
    return "unknown command: " + line;
  for (const Kind& kind : kKinds) {
    const bool wanted = which == "both" || which == kind.name;
    const auto found = attached.find(kind.name);
    if (!wanted && found != attached.end()) {
      bed.Unplug(found->second);
      attached.erase(found);
    } else if (wanted && found == attached.end()) {
      DeviceTestBed::Device device{kind.vendorId, kind.productId};
      device.reply = VersionReply(kind.version);
      device.nodeMode = kHidrawMode;
      device.grantedUser = owner;
      attached[kind.name] = bed.Plug(device);
    }
  }
  return "ok";
}

int Serve(const std::string& folder, std::optional<uid_t> owner, bool desktop) {
  const std::string control = folder + "/control";
  unlink(control.c_str());
  if (mkfifo(control.c_str(), 0600) != 0) {
    std::perror(control.c_str());
    return 1;
  }
  // Opened for reading and writing, so that it never reads an end of file between clients.
  const int fd = open(control.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    std::perror(control.c_str());
    return 1;
  }
  struct sigaction stop {};
  stop.sa_handler = [](int) { stopping = 1; };
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  int result = 0;
  {
    DeviceTestBed bed;
    std::map<std::string, std::string> attached;
    if (desktop) {
      for (const Other& other : kOthers) {
        DeviceTestBed::Device device{other.vendorId, other.productId, CollectionDescriptor(0x0001, other.usage), {}};
        device.manufacturer = other.manufacturer;
        device.product = other.product;
        device.nodeMode = kHidrawMode;
        bed.Plug(device);
      }
    }
    std::ofstream(folder + "/root.new") << bed.RootDir() << "\n";
    std::rename((folder + "/root.new").c_str(), (folder + "/root").c_str());
    std::string pending;
    char buffer[512];
    while (stopping == 0) {
      // The stop signal may land on the test bed's own thread: the flag is looked at often.
      pollfd waiting{fd, POLLIN, 0};
      if (poll(&waiting, 1, 200) <= 0) continue;
      const ssize_t count = read(fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        result = 1;
        break;
      }
      pending.append(buffer, static_cast<size_t>(count));
      // Each request is "REPLY_FIFO COMMAND..." on one line.
      for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        const std::string request = pending.substr(0, end);
        pending.erase(0, end + 1);
        const size_t space = request.find(' ');
        if (space == std::string::npos) continue;
        const std::string answer = Run(bed, attached, owner, request.substr(space + 1)) + "\n";
        const int reply = open(request.substr(0, space).c_str(), O_WRONLY | O_CLOEXEC);
        if (reply < 0) continue;
        if (write(reply, answer.data(), answer.size()) < 0) std::perror("reply");
        close(reply);
      }
    }
  }
  close(fd);
  unlink(control.c_str());
  std::remove((folder + "/root").c_str());
  return result;
}

int Request(const std::string& folder, const std::string& command) {
  const std::string control = folder + "/control";
  const int fd = open(control.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "device_test_bed: no test bed serves %s\n", folder.c_str());
    return 1;
  }
  const std::string reply = folder + "/reply." + std::to_string(getpid());
  unlink(reply.c_str());
  if (mkfifo(reply.c_str(), 0600) != 0) {
    std::perror(reply.c_str());
    close(fd);
    return 1;
  }
  const std::string request = reply + " " + command + "\n";
  const bool sent = write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size());
  close(fd);
  std::string answer;
  if (sent) {
    std::ifstream in(reply);
    std::getline(in, answer);
  }
  unlink(reply.c_str());
  if (answer != "ok") {
    std::fprintf(stderr, "device_test_bed: %s\n", sent ? answer.c_str() : "the request could not be sent");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "serve") == 0) {
    std::optional<uid_t> owner;
    bool desktop = false;
    for (int i = 3; i < argc; ++i) {
      char* end = nullptr;
      if (std::strcmp(argv[i], "--desktop") == 0) {
        desktop = true;
      } else if (std::strcmp(argv[i], "--owner") == 0 && i + 1 < argc && *argv[i + 1] != '\0' &&
                 (std::strtoul(argv[i + 1], &end, 10), *end == '\0')) {
        owner = static_cast<uid_t>(std::strtoul(argv[++i], nullptr, 10));
      } else {
        std::fprintf(stderr, "device_test_bed: unknown option %s (--owner takes a user id)\n", argv[i]);
        return 2;
      }
    }
    // umockdev sends uevents only from within its mock environment.
    EnterMockEnvironment(argv);
    return Serve(argv[2], owner, desktop);
  }
  if (argc >= 3) {
    std::string command = argv[2];
    for (int i = 3; i < argc; ++i) command += std::string(" ") + argv[i];
    return Request(argv[1], command);
  }
  std::fprintf(stderr,
               "usage: device_test_bed serve FOLDER [--owner UID] [--desktop] | device_test_bed FOLDER attach "
               "none|dongle|headset|both\n");
  return 2;
}
