// The Windows machine hold on a real window: the answers the window gives the
// system while holds come and go on workers of their own, the execution state
// of the holding thread, the block reason, and a hold without a window.
#include <windows.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/quiet_window_events.h"
#include "platform/win32/machine_hold.h"
#include "platform/win32/window.h"

namespace {

// A thread of its own that runs what it is given, one call at a time, as a burner's worker does.
class Worker {
 public:
  Worker() : thread_([this] { Loop(); }) {}
  ~Worker() {
    Run([this] { done_ = true; });
    thread_.join();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Run(std::function<void()> task) {
    std::packaged_task<void()> packaged(std::move(task));
    std::future<void> finished = packaged.get_future();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(packaged));
    }
    wake_.notify_one();
    finished.get();
  }

 private:
  void Loop() {
    while (!done_) {
      std::packaged_task<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> tasks_;
  bool done_ = false;  // the worker's own
  std::thread thread_;
};

// Runs `script` on a thread of its own while the window is open and answers the
// system; the window closes when the script ends.
class OpenWindow : public QuietWindowEvents {
 public:
  OpenWindow(Win32WindowHost& host, std::function<void()> script) : host_(host), script_(std::move(script)) {
    host_.RunModal(*this, 100, 80);
    if (thread_.joinable()) thread_.join();
  }
  void OnInitDialog() override {
    thread_ = std::thread([this] {
      script_();
      host_.Post([this] { host_.EndModal(0); });
    });
  }

 private:
  Win32WindowHost& host_;
  std::function<void()> script_;
  std::thread thread_;
};

// Runs `ask` on the window's thread, after every task posted before it, and waits for its answer.
template <typename Answer>
Answer OnWindow(Win32WindowHost& host, std::function<Answer()> ask) {
  std::promise<Answer> answer;
  host.Post([&] { answer.set_value(ask()); });
  return answer.get_future().get();
}

struct SystemAnswers {
  LRESULT endSession;  // to WM_QUERYENDSESSION
  LRESULT suspend;     // to WM_POWERBROADCAST's PBT_APMQUERYSUSPEND
};

SystemAnswers Ask(Win32WindowHost& host) {
  return OnWindow<SystemAnswers>(host, [&host] {
    const HWND window = host.Handle();
    return SystemAnswers{SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF),
                         SendMessageW(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0)};
  });
}

void ExpectHeld(Win32WindowHost& host, bool held) {
  const SystemAnswers answers = Ask(host);
  EXPECT_EQ(answers.endSession, held ? FALSE : TRUE);
  EXPECT_EQ(answers.suspend == BROADCAST_QUERY_DENY, held);
}

// The calling thread's execution state, left as it is: a call without
// ES_CONTINUOUS changes no lasting state and answers the one before.
EXECUTION_STATE ThreadExecutionState() { return SetThreadExecutionState(0); }

struct HoldStep {
  int worker;
  bool begin;  // else End
  bool heldAfter;
};

struct HoldCase {
  const char* name;
  std::vector<HoldStep> steps;
};

const HoldCase kHoldCases[] = {
    {"one hold", {{0, true, true}, {0, false, false}}},
    {"one after another", {{0, true, true}, {0, false, false}, {1, true, true}, {1, false, false}}},
    {"overlapping, the first ends first", {{0, true, true}, {1, true, true}, {0, false, true}, {1, false, false}}},
    {"overlapping, the last ends first", {{0, true, true}, {1, true, true}, {1, false, true}, {0, false, false}}},
};

// The session's end and sleep are refused exactly while any hold is taken,
// whichever worker took it, and each holding thread keeps the system awake
// until its own hold ends.
TEST(Win32MachineHold, RefusesTheSessionsEndAndSleepExactlyWhileAnyHoldIsTaken) {
  for (const HoldCase& c : kHoldCases) {
    SCOPED_TRACE(c.name);
    Win32WindowHost host(GetModuleHandleW(nullptr));
    Win32MachineHold hold(host);
    OpenWindow window(host, [&] {
      ExpectHeld(host, false);
      Worker workers[2];
      for (const HoldStep& step : c.steps) {
        SCOPED_TRACE(testing::Message() << "worker " << step.worker << (step.begin ? " begins" : " ends"));
        workers[step.worker].Run([&] {
          if (step.begin) {
            const HoldResult result = hold.Begin(u"HT40Q Updater", u"Writing firmware to the dongle.");
            EXPECT_EQ(result.extent, HoldExtent::kSleepAndShutdown);
            EXPECT_EQ(result.reason, WString());
            EXPECT_EQ(ThreadExecutionState(), static_cast<EXECUTION_STATE>(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
          } else {
            hold.End();
            EXPECT_EQ(ThreadExecutionState(), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
          }
        });
        ExpectHeld(host, step.heldAfter);
      }
    });
  }
}

// Where Windows lists what holds up a shutdown, the hold's reason shows while it
// is taken and is gone after. Wine 8 makes no block reason (its
// ShutdownBlockReasonCreate is a stub) and has no ShutdownBlockReasonQuery.
TEST(Win32MachineHold, ShowsItsReasonWhereWindowsListsWhatHoldsUpAShutdown) {
  using Query = BOOL(WINAPI*)(HWND, LPWSTR, DWORD*);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "ShutdownBlockReasonQuery")));
  if (query == nullptr) GTEST_SKIP() << "the system keeps no shutdown block reasons (Wine 8)";
  Win32WindowHost host(GetModuleHandleW(nullptr));
  Win32MachineHold hold(host);
  const std::function<std::wstring()> shown = [&] {
    wchar_t reason[256] = {};
    DWORD size = 256;
    return query(host.Handle(), reason, &size) ? std::wstring(reason) : std::wstring(L"(none)");
  };
  OpenWindow window(host, [&] {
    Worker worker;
    worker.Run([&] { hold.Begin(u"HT40Q Updater", u"Writing firmware to the headset. Do not switch off."); });
    EXPECT_EQ(OnWindow(host, shown), L"Writing firmware to the headset. Do not switch off.");
    worker.Run([&] { hold.End(); });
    EXPECT_EQ(OnWindow(host, shown), L"(none)");
  });
}

// Whether the worker's thread has a message waiting: a task posted to a window
// that is not there lands in the posting thread's queue.
bool MessageWaiting() {
  MSG message;
  return PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
}

// Without a window (not yet made, or closed by the owner while the burner still
// runs) the machine is kept awake but shutdown is not refused, and nothing is
// posted anywhere.
TEST(Win32MachineHold, WithoutAWindowKeepsTheMachineAwakeOnly) {
  struct Case {
    const char* name;
    bool windowBefore;  // the window was open and closed before the hold began
  };
  for (const Case& c : {Case{"never opened", false}, Case{"closed", true}}) {
    SCOPED_TRACE(c.name);
    Win32WindowHost host(GetModuleHandleW(nullptr));
    Win32MachineHold hold(host);
    if (c.windowBefore) {
      OpenWindow window(host, [] {});
    }
    Worker worker;
    worker.Run([&] {
      const HoldResult result = hold.Begin(u"HT40Q Updater", u"Writing firmware to the dongle.");
      EXPECT_EQ(result.extent, HoldExtent::kSleepOnly);
      EXPECT_NE(result.reason, WString());
      EXPECT_EQ(ThreadExecutionState(), static_cast<EXECUTION_STATE>(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
      hold.End();
      EXPECT_EQ(ThreadExecutionState(), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
      EXPECT_FALSE(MessageWaiting());
    });
  }
}

// The owner closes the window while the burner runs: the hold that began with
// the window ends without it, and posts nothing.
TEST(Win32MachineHold, AHoldOutlivesItsWindow) {
  Win32WindowHost host(GetModuleHandleW(nullptr));
  Win32MachineHold hold(host);
  Worker worker;
  OpenWindow window(host, [&] {
    worker.Run([&] { EXPECT_EQ(hold.Begin(u"HT40Q Updater", u"Writing.").extent, HoldExtent::kSleepAndShutdown); });
  });
  worker.Run([&] {
    hold.End();
    EXPECT_EQ(ThreadExecutionState(), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
    EXPECT_FALSE(MessageWaiting());
  });
  EXPECT_FALSE(hold.Holding());
}

}  // namespace
