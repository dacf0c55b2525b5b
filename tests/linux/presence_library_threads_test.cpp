// Our presence library under the device watch's use: the UI thread and poll
// workers each load it, ask it and free it on their own, at the same moments.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "device/presence_probe.h"
#include "device/usb_ids.h"
#include "platform/linux/libraries.h"

namespace {

const std::string kLibrary = UPDATER_BINARY_DIR "/stage/libCheckPidVid.so";

TEST(PresenceLibraryThreads, TwoThreadsLoadAskAndFreeItSideBySide) {
  ASSERT_TRUE(std::filesystem::exists(kLibrary)) << kLibrary;
  LinuxLibraryLoader loader;
  const PresenceProbe probe(loader, Utf8ToUtf16(kLibrary));
  // The answers of this machine, asked alone first; side by side they must not change.
  const bool dongle = probe.IsDongleAttached();
  const bool headset = probe.IsHeadsetAttached();
  ASSERT_EQ(dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "left loaded after one probe";

  std::atomic<bool> go{false};
  std::atomic<int> wrong{0};
  auto worker = [&] {
    while (!go.load()) std::this_thread::yield();
    for (int i = 0; i < 500; ++i) {
      if (probe.IsDongleAttached() != dongle) ++wrong;
      if (probe.IsHeadsetAttached() != headset) ++wrong;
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
