// The udev monitor of the Linux backend, fed by the test bed's uevents.
#include "platform/linux/device_notices.h"

#include <glib.h>
#include <glob.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "device_test_bed.h"

namespace {

class DeviceNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dongle_ = bed_.Plug({0x3A61, 0x000E});
    ASSERT_TRUE(notices_.Register());
  }

  // Runs the main loop until `expected` checks have run, then a while longer,
  // so that a check too many shows.
  int ChecksAfterWaitingFor(int expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (checks_ < expected && std::chrono::steady_clock::now() < deadline) Pump();
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < settle) Pump();
    return checks_;
  }

  static void Pump() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(2000);
  }

  // Sends a datagram straight to every monitor socket of the test bed.
  void SendToMonitors(const void* bytes, size_t length) {
    glob_t found{};
    ASSERT_EQ(glob((bed_.RootDir() + "/event*").c_str(), 0, nullptr, &found), 0);
    for (size_t i = 0; i < found.gl_pathc; ++i) {
      const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, found.gl_pathv[i], sizeof address.sun_path - 1);
      EXPECT_EQ(sendto(fd, bytes, length, 0, reinterpret_cast<sockaddr*>(&address), sizeof address),
                static_cast<ssize_t>(length));
      close(fd);
    }
    globfree(&found);
  }

  DeviceTestBed bed_;
  std::string dongle_;
  int checks_ = 0;
  LinuxDeviceNotices notices_{[this] { ++checks_; }};
};

TEST_F(DeviceNoticesTest, OneUeventRunsOneCheck) {
  bed_.Uevent(dongle_, "change");
  EXPECT_EQ(ChecksAfterWaitingFor(1), 1);
}

TEST_F(DeviceNoticesTest, APlugRunsOneCheckPerUeventInTheFilter) {
  // The USB device, its interface and the hidraw node; the HID device's own
  // event is outside the monitor's subsystems.
  bed_.Plug({0x3A61, 0x000D});
  EXPECT_EQ(ChecksAfterWaitingFor(3), 3);
  bed_.UnplugAll();
  EXPECT_EQ(ChecksAfterWaitingFor(9), 9);
}

// udev may tell of a removal while the device's folder still stands (the
// kernel announces before it deletes): a check run then would find the device.
TEST_F(DeviceNoticesTest, ARemovalRunsItsCheckOnceTheDeviceHasGone) {
  bed_.Uevent(dongle_, "remove");
  EXPECT_EQ(ChecksAfterWaitingFor(0), 0);
  bed_.Unplug(dongle_, false);
  EXPECT_EQ(ChecksAfterWaitingFor(1), 1);
}

TEST_F(DeviceNoticesTest, ARemovalWhoseDeviceStaysRunsItsCheckAllTheSame) {
  bed_.Uevent(dongle_, "remove");
  EXPECT_EQ(ChecksAfterWaitingFor(1), 1);
}

TEST_F(DeviceNoticesTest, AMessageThatLibudevRejectsRunsNoCheck) {
  // A udev header whose signature is wrong: it passes the socket filter, and
  // libudev drops it. The real event sent after it is handled after it, so the
  // one check counted is the real event's.
  unsigned char message[40] = "libudev";
  SendToMonitors(message, sizeof message);
  bed_.Uevent(dongle_, "change");
  EXPECT_EQ(ChecksAfterWaitingFor(1), 1);
}

}  // namespace
