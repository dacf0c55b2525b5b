// The main dialog on the fake backend with a small scheduler: the fake clock
// moves in 10 ms steps, due timers fire, scripted burners end when their time
// has come, and device polls hand their results over before the test looks.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/diagnostic_log.h"
#include "base/process_values.h"
#include "dialog_probe.h"
#include "log_messages.h"
#include "mainwnd/nuvex_dlg.h"
#include "platform/fake/platform.h"

// The presence library's answers: which (vendor, product) pairs are plugged in.
class FakeUsbBus {
 public:
  static void Attach(int vid, int pid) {
    std::lock_guard<std::mutex> lock(Mutex());
    Pairs().insert({vid, pid});
  }
  static void Detach(int vid, int pid) {
    std::lock_guard<std::mutex> lock(Mutex());
    Pairs().erase({vid, pid});
  }
  static void Clear() {
    std::lock_guard<std::mutex> lock(Mutex());
    Pairs().clear();
  }
  // The export: product first, vendor second.
  static int32_t CheckUsbPidVid(int32_t pid, int32_t vid) {
    std::lock_guard<std::mutex> lock(Mutex());
    return Pairs().count({vid, pid}) != 0 ? 1 : 0;
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::set<std::pair<int, int>>& Pairs() {
    static std::set<std::pair<int, int>> pairs;
    return pairs;
  }
};

// Burners that run for a scripted time of the fake clock and then write their text.
class ScriptedBurners {
 public:
  struct Script {
    uint32_t durationMs = 0;
    std::optional<std::string> errorStream = std::string();  // nullopt: could not be started
    bool dies = false;                                       // ends by a signal or an exception status
    uint32_t exitCode = 0;
    bool unread = false;  // how it ended could not be read
  };

  explicit ScriptedBurners(FakeClock& clock) : clock_(clock) {}

  void Queue(Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_.push_back(script);
  }

  // The fake process runner's behaviour, on the burner worker's thread.
  std::optional<FakeProcessRun> Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (closing_) return FakeProcessRun();
    Script script = scripts_.empty() ? Script{} : scripts_.front();
    if (!scripts_.empty()) scripts_.pop_front();
    if (!script.errorStream) {
      ++finished_;
      return std::nullopt;
    }
    const int run = started_++;
    ends_[run] = clock_.TickCount() + script.durationMs;
    ++blocked_;
    changed_.wait(lock, [&] { return closing_ || released_.count(run) != 0; });
    --blocked_;
    ++finished_;
    ++finishedScripted_;
    return FakeProcessRun{{*script.errorStream},
                          ProcessEnd{script.dies, script.dies ? 9u : script.exitCode, script.unread}};
  }

  // Releases every burner whose time has come; true when one was released.
  bool ReleaseDue() {
    std::lock_guard<std::mutex> lock(mutex_);
    bool any = false;
    for (const auto& [run, end] : ends_) {
      if (released_.count(run) == 0 && static_cast<int32_t>(clock_.TickCount() - end) >= 0) {
        released_.insert(run);
        any = true;
      }
    }
    if (any) changed_.notify_all();
    return any;
  }

  int Started() {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
  }

  // Ends every burner still running and lets none wait any more, so no worker
  // outlives the test's fakes. Every queued script is taken first: each stands
  // for a burner the test started, whose worker may not have come in yet.
  void Close() {
    for (int i = 0; i < 20000 && Pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }

  int Pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(scripts_.size());
  }

  // Burners waiting for their time to come.
  int Blocked() {
    std::lock_guard<std::mutex> lock(mutex_);
    return blocked_;
  }

  // Released burners that have not yet returned to their worker.
  int Ending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(released_.size()) - finishedScripted_;
  }

  bool WaitNoneBlocked() {
    for (int i = 0; i < 20000 && Blocked() > 0; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return Blocked() == 0;
  }

 private:
  FakeClock& clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Script> scripts_;
  std::map<int, uint32_t> ends_;
  std::set<int> released_;
  int started_ = 0;
  int finished_ = 0;
  int blocked_ = 0;
  bool closing_ = false;
  int finishedScripted_ = 0;
};

class DialogHarness : public ::testing::Test {
 protected:
  static constexpr char16_t kModuleDirectory[] = u"C:\\Program Files\\Updater\\";

  DialogHarness() : log_(fake_.clock, fake_.files, fake_.codepage), burners_(fake_.clock) {
    FakeUsbBus::Clear();
    values_.moduleDirectory = kModuleDirectory;
    // An install whose skins folder holds no skin.
    fake_.files.AddDirectory(WString(kModuleDirectory) + u"skins");
    fake_.libraries.AddLibrary(WString(kModuleDirectory) + u"CheckPidVid.DLL",
                               {{"CheckUsbPidVid", reinterpret_cast<void*>(&FakeUsbBus::CheckUsbPidVid)}});
    fake_.processes.SetBehaviour([this](const ProcessLaunch&) { return burners_.Run(); });
    fake_.clock.SetTick(1000000);
  }

  ~DialogHarness() override {
    burners_.Close();
    EXPECT_TRUE(burners_.WaitNoneBlocked());
    // A released worker still logs its line; give it the moment it needs before the fakes go.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // Runs the dialog modally; the body sees the first device poll already applied.
  // `afterClose` runs once the modal run has ended, with the dialog still there.
  void RunDialog(const std::function<void(CNuvexDlg&)>& body,
                 const std::function<void(CNuvexDlg&)>& afterClose = nullptr) {
    DeviceWatch devices(fake_.platform, values_.moduleDirectory, log_);
    CNuvexDlg dialog(fake_.platform, values_, log_, devices, [this] { ++helpRequests_; });
    dialog_ = &dialog;
    devices_ = &devices;
    postsBefore_ = fake_.window.WorkerPostedTotal();
    fake_.window.SetModalScript([&](FakeWindowHost&, WindowEvents&) {
      Settle();
      body(dialog);
    });
    dialog.DoModal();
    Settle();
    if (afterClose) afterClose(dialog);
    dialog_ = nullptr;
    devices_ = nullptr;
  }

  // Hands over every poll result that is due: each poll posts one.
  void Settle() {
    ASSERT_TRUE(fake_.window.DrainAfterWorkerPosts(postsBefore_ + static_cast<int>(devices_->PollsStarted())));
  }

  // Moves time on in 10 ms steps, firing due timers and ending due burners.
  void Advance(uint32_t milliseconds) {
    for (uint32_t passed = 0; passed < milliseconds; passed += 10) {
      fake_.clock.Advance(10);
      burners_.ReleaseDue();
      WaitForWorkers();
      FireDueTimers();
      Settle();
    }
  }

  // Advances until the condition holds or the time runs out; true when it held.
  bool AdvanceUntil(const std::function<bool()>& condition, uint32_t limitMs) {
    for (uint32_t passed = 0; passed < limitMs; passed += 10) {
      if (condition()) return true;
      Advance(10);
    }
    return condition();
  }

  void DeviceNotice() {
    dialog_->OnDeviceChange();
    Advance(20);
  }

  // Plugs, on the main page, the device whose pair is given, and waits for the poll.
  void OpenUpdatePageWithFile(const WString& file) {
    fake_.files.AddFile(file, "firmware");
    probe::Press(*dialog_, DialogControl::kNext);
    fake_.window.FileDialogAnswers().push_back(file);
    probe::Press(*dialog_, DialogControl::kFile);
  }

  std::vector<std::string> LogMessages() { return ::LogMessages(fake_.files); }

  size_t LogCount(const std::string& message) {
    size_t count = 0;
    for (const auto& line : LogMessages()) count += line == message ? 1 : 0;
    return count;
  }
  bool Logged(const std::string& message) { return LogCount(message) != 0; }

  FakePlatform fake_;
  ProcessValues values_;
  DiagnosticLog log_;
  ScriptedBurners burners_;
  CNuvexDlg* dialog_ = nullptr;
  DeviceWatch* devices_ = nullptr;
  int postsBefore_ = 0;
  int helpRequests_ = 0;

 private:
  // A started update's burner either waits for its time (blocked) or has just
  // ended and is publishing: wait for the one or the other, never on a guess.
  void WaitForWorkers() {
    for (int i = 0; i < 20000 && burners_.Ending() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (dialog_ == nullptr || dialog_->Page() != PGUPDATING) return;
    for (int i = 0; i < 20000; ++i) {
      if (values_.burnerRunning.load() == 0 || burners_.Blocked() > 0) return;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }

  void FireDueTimers() {
    const uint32_t now = fake_.clock.TickCount();
    const auto timers = fake_.window.Timers();
    for (const auto& [id, period] : timers) {
      Tracked& tracked = tracked_[id];
      const unsigned serial = fake_.window.TimerSerial(id);
      if (tracked.serial != serial) {
        tracked = {serial, now + period};
        continue;
      }
      if (static_cast<int32_t>(now - tracked.due) < 0) continue;
      tracked.due += period;
      fake_.window.FireTimer(id);
    }
  }

  struct Tracked {
    unsigned serial = 0;
    uint32_t due = 0;
  };
  std::map<unsigned, Tracked> tracked_;
};
