// Our presence library under the device watch's use: the UI thread and poll
// workers each load it, ask it and free it on their own, at the same moments.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "device/presence_probe.h"
#include "device/usb_ids.h"
#include "platform/linux/libraries.h"

namespace {

const std::string kLibrary = UPDATER_BINARY_DIR "/stage/libCheckPidVid.so";

// The library reads the kernel's USB device folder. The test lays out its own,
// with the dongle and nothing else, over /sys/bus in a mount namespace of this
// process, so that the answers are known beforehand.
class DongleOnlyBus {
 public:
  DongleOnlyBus() {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/sys/bus", "tmpfs", 0, "size=64k") != 0) {
      error_ = errno;
      return;
    }
    mounted_ = true;
    std::filesystem::create_directories("/sys/bus/usb/devices/1-1");
    std::ofstream("/sys/bus/usb/devices/1-1/idVendor") << "3a61\n";
    std::ofstream("/sys/bus/usb/devices/1-1/idProduct") << "000e\n";
  }
  ~DongleOnlyBus() {
    if (mounted_) umount2("/sys/bus", MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  int Error() const { return error_; }

 private:
  bool mounted_ = false;
  int error_ = 0;
};

TEST(PresenceLibraryThreads, TwoThreadsLoadAskAndFreeItSideBySide) {
  ASSERT_TRUE(std::filesystem::exists(kLibrary)) << kLibrary;
  const DongleOnlyBus bus;
  if (!bus.Mounted()) GTEST_SKIP() << "no private mount namespace: " << std::strerror(bus.Error());
  LinuxLibraryLoader loader;
  const PresenceProbe probe(loader, Utf8ToUtf16(kLibrary));
  ASSERT_TRUE(probe.IsDongleAttached());
  ASSERT_FALSE(probe.IsHeadsetAttached());
  ASSERT_EQ(dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "left loaded after one probe";

  std::atomic<bool> go{false};
  std::atomic<int> wrong{0};
  auto worker = [&] {
    while (!go.load()) std::this_thread::yield();
    for (int i = 0; i < 500; ++i) {
      if (!probe.IsDongleAttached()) ++wrong;
      if (probe.IsHeadsetAttached()) ++wrong;
      if (probe.ProbeUsbId(0x1234, 0x5678)) ++wrong;  // no such device
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) threads.emplace_back(worker);
  go = true;
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(wrong.load(), 0);
  // Every load was matched by its free.
  EXPECT_EQ(dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
