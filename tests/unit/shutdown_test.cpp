// The program ends while a device poll is still asking the device: the poll's
// worker is never waited for, and whatever it writes afterwards must land in a
// log that still exists (the sanitizer build catches a write into a freed one).
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/nuvex_app.h"
#include "platform/fake/platform.h"

namespace {

// A HID whose listing waits until the test lets it go on.
class GatedHid : public FakeHid {
 public:
  std::vector<WString> EnumerateCollections() override {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      entered_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
    }
    return FakeHid::EnumerateCollections();
  }
  bool WaitEntered() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A safety net only: the poll arrives as soon as its worker runs.
    return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return entered_; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
};

int32_t HeadsetOnly(int32_t pid, int32_t vid) { return pid == 0x000D && vid == 0x3A61 ? 1 : 0; }

TEST(Shutdown, APollStillAskingTheDeviceWhenTheProgramEndsWritesToALiveLog) {
  FakePlatform fake;
  GatedHid hid;
  FakeHid::Collection refused;
  refused.path = u"\\\\?\\hid#headset";
  refused.attributes = {0x3A61, 0x000D, 0xFF00, 0x0001};
  refused.readWriteRefused = true;  // the poll names it in the log once it goes on
  hid.AddCollection(refused);
  Platform platform{fake.window,    fake.clock, fake.files,  fake.codepage, fake.instanceLock,  fake.libraries,  hid,
                    fake.processes, fake.text,  fake.images, fake.shell,    fake.deviceNotices, fake.machineHold};
  fake.files.SetModulePath(u"C:\\A\\updater.exe");
  fake.files.AddDirectory(u"C:\\A");
  fake.libraries.AddLibrary(u"C:\\A\\CheckPidVid.DLL", {{"CheckUsbPidVid", reinterpret_cast<void*>(&HeadsetOnly)}});
  fake.window.SetModalScript([&](FakeWindowHost&, WindowEvents& events) {
    ASSERT_TRUE(hid.WaitEntered());
    events.OnClose();
  });
  {
    // On the heap, where a write after its end is caught.
    auto app = std::make_unique<CNuvexApp>(platform);
    app->InitInstance();
    app->ExitInstance();
  }
  hid.Open();
  // The poll's result comes to a dialog that has gone and is dropped.
  ASSERT_TRUE(fake.window.DrainAfterWorkerPosts(1));
  const std::string log = fake.files.Content(u"C:\\LOG\\Corvane HT40Q Xbox Headset Updater_Config.log");
  const size_t ended = log.find("STEP-ExitInstance()-End");
  const size_t refusedLine = log.find("HID: access to \\\\?\\hid#headset refused; grant access to the device");
  ASSERT_NE(ended, std::string::npos);
  ASSERT_NE(refusedLine, std::string::npos);
  EXPECT_GT(refusedLine, ended);
}

}  // namespace
