/*
 * Checks how BurnerRunner launches the firmware burner on a worker thread, publishes its outcome,
 * logs its output and holds the machine awake meanwhile. The fake process layer hands each launch
 * to ScriptedBurner, which runs on the worker, can hold it there until the test releases it, and
 * counts arrivals and thread ends. Tests script a file, call Start, wait for the arrival to look
 * at the running state, then release and wait for the thread's end before reading results. Both
 * counters only grow within a test, so loops carry the number of exits so far. Waiting on these
 * events instead of sleeping keeps the order of steps fixed.
 */
#include "update/burner_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "log_messages.h"
#include "platform/fake/platform.h"
#include "update/burner_error_stream.h"

namespace {

const WString kModuleDirectory = u"C:\\Program Files\\Updater\\";
const WString kDongleFile = u"C:\\My Firmware\\HT40Q_6201_V1_x.ef";
const WString kHeadsetFile = u"C:\\fw\\HT40Q_6202_V2.1_x.ff";
// A safety net against a hung worker only; no test depends on how long anything takes.
constexpr auto kSafetyNet = std::chrono::seconds(30);

// Runs a function when the calling thread ends, after its thread body has returned.
void OnThreadExit(std::function<void()> action) {
  // The hook is thread_local, so its destructor runs on the thread that set it, as that thread
  // ends. A count taken inside Run would come too early, while the worker still had its log line
  // and result to deliver. A second call on one thread replaces the first action.
  struct Hook {
    std::function<void()> action;
    ~Hook() {
      if (action) action();
    }
  };
  thread_local Hook hook;
  hook.action = std::move(action);
}

// The burner as the tests script it: per firmware file what it writes (nullopt:
// it cannot be started) and whether it waits for Release before it ends.
// Counts the worker threads that have ended.
class ScriptedBurner {
 public:
  // Replaces the whole entry for the file, its held state included, so it must come before the
  // Start that uses it. It wakes nobody; a run that already waits is let go by Release or
  // ReleaseAll.
  void Script(const WString& file, std::optional<std::string> output, bool held = false, ProcessEnd end = {}) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[file] =
        ScriptEntry{output ? std::optional<FakeProcessRun>(FakeProcessRun{{*output}, end}) : std::nullopt, held};
  }
  void Release(const WString& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the hold is lifted; the scripted output stays for the waiting run to return.
    scripts_[file].held = false;
    changed_.notify_all();
  }
  void ReleaseAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : scripts_) entry.second.held = false;
    changed_.notify_all();
  }
  // Blocks until `count` launches have reached the burner.
  bool WaitForArrivals(int count) {
    return WaitFor([&] { return arrivals_ >= count; });
  }
  // Blocks until `count` worker threads have ended.
  bool WaitForExits(int count) {
    return WaitFor([&] { return exits_ >= count; });
  }
  int Arrivals() {
    std::lock_guard<std::mutex> lock(mutex_);
    return arrivals_;
  }

  // Called on the worker thread, once per launch. It announces the arrival before it waits, which
  // lets a test see a burner that is running but not finished. A file without a script gets a
  // default entry: not held, with a default run as its outcome.
  std::optional<FakeProcessRun> Run(const ProcessLaunch& launch) {
    OnThreadExit([this] {
      std::lock_guard<std::mutex> lock(mutex_);
      ++exits_;
      changed_.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex_);
    ++arrivals_;
    changed_.notify_all();
    // The firmware file is the last argument, after the two id options, and serves as the key to
    // the script.
    const WString file = launch.arguments.empty() ? WString() : launch.arguments.back();
    // Waiting gives up the mutex, so the test can release this run and a second worker can arrive
    // while the first is held.
    changed_.wait(lock, [&] { return !scripts_[file].held; });
    return scripts_[file].output;
  }

 private:
  struct ScriptEntry {
    std::optional<FakeProcessRun> output = FakeProcessRun();
    bool held = false;
  };
  template <typename Predicate>
  bool WaitFor(Predicate done) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kSafetyNet, done);
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<WString, ScriptEntry> scripts_;
  int arrivals_ = 0;
  int exits_ = 0;
};

// Member order matters: burner comes first because the behaviour installed in fake calls it, and
// log and runner follow the fakes they refer to. Destruction goes the other way round, with runner
// first.
class BurnerRunnerTest : public ::testing::Test {
 protected:
  BurnerRunnerTest() {
    fake.processes.SetBehaviour([this](const ProcessLaunch& launch) { return burner.Run(launch); });
    values.burnerRunning.store(0);
  }
  ~BurnerRunnerTest() override {
    // Every worker must be gone before the fakes it uses are.
    burner.ReleaseAll();
    // Arrivals counts only launches that have reached the burner, so a test that calls Start must
    // wait for its arrival or exit before it returns. Held workers are released first; otherwise
    // this wait would last until the safety net.
    burner.WaitForExits(burner.Arrivals());
  }

  // The worker of a run counts as done once its thread has ended.
  void FinishRun(const WString& file, int exitsSoFar) {
    burner.Release(file);
    ASSERT_TRUE(burner.WaitForExits(exitsSoFar + 1));
  }

  // The leading :: is needed: inside the class the bare name would find this member, which takes
  // no argument.
  std::vector<std::string> LogMessages() { return ::LogMessages(fake.files); }

  // The answer decides which ids the dongle's burner is given: 0x2b94 and 0x0100 when attached,
  // 0x3a61 and 0x000e when not.
  static bool AlwaysAttached(int, int) { return true; }
  static bool NeverAttached(int, int) { return false; }

  ScriptedBurner burner;
  FakePlatform fake;
  ProcessValues values;
  DiagnosticLog log{fake.clock, fake.files, fake.codepage};
  std::unique_ptr<BurnerRunner> runner =
      std::make_unique<BurnerRunner>(fake.processes, fake.machineHold, fake.codepage, log, values, kModuleDirectory);
};

struct OutputCase {
  const char* label;
  std::string written;
  std::string logTail;  // after "->>>> "
};

TEST_F(BurnerRunnerTest, LogsTheOutputInOneLineThenClearsTheFlag) {
  // The distinct middle would be missed if the text were cut or joined wrongly between reads.
  const std::string longText = std::string(5000, 'a') + "middle" + std::string(5000, 'z');
  // Exceeds the kept head and tail together by exactly 1000 bytes, the number the shortened line
  // must report.
  const std::string hugeText = std::string(BurnerErrorStream::kKeptHead, 'h') + std::string(1000, 'm') +
                               std::string(BurnerErrorStream::kKeptTail, 't');
  const std::string keptHugeText = std::string(BurnerErrorStream::kKeptHead, 'h') + "[... 1000 bytes left out ...]" +
                                   std::string(BurnerErrorStream::kKeptTail, 't');
  const OutputCase cases[] = {
      {"plain", "Burn finished", "Burn finished"},
      {"error words kept", "AssertionError: Could not find device", "AssertionError: Could not find device"},
      {"nothing written", "", ""},
      // A zero byte ends nothing: the text after it is kept, and the byte is shown.
      {"zero byte inside", std::string("done\0Error", 10), "done\\0Error"},
      {"zero byte first", std::string("\0Error", 6), "\\0Error"},
      {"ANSI code page", "caf\xe9", "caf\xe9"},
      {"longer than one read", longText, longText},
      {"more than is kept", hugeText, keptHugeText},
  };
  // Serves as the count of finished runs too: in the third round it is 2, so the test waits for
  // arrival 3 and then exit 3.
  int exits = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    burner.Script(kDongleFile, c.written, true);
    runner->Start(DevDongle, kDongleFile, NeverAttached);

    ASSERT_TRUE(burner.WaitForArrivals(exits + 1));
    EXPECT_EQ(values.burnerRunning.load(std::memory_order_acquire), 1);
    EXPECT_EQ(fake.processes.Launches().back().commandLine,
              u"\"C:\\Program Files\\Updater\\burnPy\"  -V 0x3a61 -P 0x000e \"C:\\My Firmware\\HT40Q_6201_V1_x.ef\"");
    // While the burner is held the flag is up and no result is out; from the second round on this
    // also shows that the last result was cleared.
    EXPECT_EQ(runner->Result().state, BurnerRunState::kNone);

    FinishRun(kDongleFile, exits++);
    ASSERT_EQ(values.burnerRunning.load(std::memory_order_acquire), 0);
    EXPECT_EQ(runner->Result().state, BurnerRunState::kEnded);
    EXPECT_EQ(LogMessages().back(),
              "burnPy -V 0x3a61 -P 0x000e \"C:\\My Firmware\\HT40Q_6201_V1_x.ef\"->>>> " + c.logTail);
    // Forgets the finished run, so that the next round's Start launches a new worker.
    runner->ClearWorkerMarker();
  }
  EXPECT_EQ(LogMessages().size(), std::size(cases));
}

TEST_F(BurnerRunnerTest, LaunchesTheBurnerBesideTheExecutableWithTheChosenIds) {
  burner.Script(kHeadsetFile, "ok");
  runner->Start(DevHeadset, kHeadsetFile, AlwaysAttached);
  ASSERT_TRUE(burner.WaitForExits(1));
  // Program, command line and argument list are checked separately: the first two carry the full
  // path beside the executable, the list holds only what follows the program, and the log line
  // names the burner without its path.
  const std::vector<ProcessLaunch> launches = fake.processes.Launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].program, u"C:\\Program Files\\Updater\\burnPy");
  EXPECT_EQ(launches[0].commandLine,
            u"\"C:\\Program Files\\Updater\\burnPy\"  -V 0x2b94 -P 0x0101 \"C:\\fw\\HT40Q_6202_V2.1_x.ff\"");
  EXPECT_EQ(launches[0].arguments,
            (std::vector<WString>{u"-V", u"0x2b94", u"-P", u"0x0101", u"C:\\fw\\HT40Q_6202_V2.1_x.ff"}));
  EXPECT_EQ(LogMessages(),
            std::vector<std::string>{"burnPy -V 0x2b94 -P 0x0101 \"C:\\fw\\HT40Q_6202_V2.1_x.ff\"->>>> ok"});
}

// A failed launch still takes the flag down and still logs the command, with nothing after the
// arrow, so the log shows what was tried.
TEST_F(BurnerRunnerTest, BurnerThatCannotBeStartedFailsTheRunAndLogsNoOutput) {
  burner.Script(kDongleFile, std::nullopt);
  runner->Start(DevDongle, kDongleFile, AlwaysAttached);
  ASSERT_TRUE(burner.WaitForExits(1));

  ASSERT_EQ(values.burnerRunning.load(std::memory_order_acquire), 0);
  const BurnerResult result = runner->Result();
  EXPECT_EQ(result.state, BurnerRunState::kNotStarted);
  ASSERT_TRUE(JudgeBurner(result).has_value());
  EXPECT_EQ(JudgeBurner(result)->cause, FailureCause::kBurnerNotStarted);
  EXPECT_EQ(LogMessages(),
            std::vector<std::string>{"burnPy -V 0x2b94 -P 0x0100 \"C:\\My Firmware\\HT40Q_6201_V1_x.ef\"->>>> "});
}

TEST_F(BurnerRunnerTest, BurnerThatDiesFailsTheRunAndLogsWhatItWrote) {
  // The first ProcessEnd value is what arrives as end.abnormal. The run still counts as kEnded,
  // because the burner did start; JudgeBurner turns the abnormal end into a failure.
  burner.Script(kDongleFile, "Burning 40%", false, ProcessEnd{true, 9});
  runner->Start(DevDongle, kDongleFile, AlwaysAttached);
  ASSERT_TRUE(burner.WaitForExits(1));

  ASSERT_EQ(values.burnerRunning.load(std::memory_order_acquire), 0);
  const BurnerResult result = runner->Result();
  EXPECT_EQ(result.state, BurnerRunState::kEnded);
  EXPECT_TRUE(result.end.abnormal);
  ASSERT_TRUE(JudgeBurner(result).has_value());
  EXPECT_EQ(JudgeBurner(result)->cause, FailureCause::kBurnerEndedAbnormally);
  EXPECT_EQ(LogMessages(), std::vector<std::string>{
                               "burnPy -V 0x2b94 -P 0x0100 \"C:\\My Firmware\\HT40Q_6201_V1_x.ef\"->>>> Burning 40%"});
}

// A burner left running by a failed update still counts: no second one may start meanwhile.
TEST_F(BurnerRunnerTest, StaleBurnersCountAsRunningUntilTheirWorkersEnd) {
  EXPECT_FALSE(runner->BurnersRunning());
  // With no burner running, even a wait of zero succeeds.
  EXPECT_TRUE(runner->WaitForBurners(0));
  burner.Script(kDongleFile, "first", true);
  runner->Start(DevDongle, kDongleFile, AlwaysAttached);
  ASSERT_TRUE(burner.WaitForArrivals(1));
  runner->ClearWorkerMarker();
  // Clearing the marker drops the run from the runner's current state but not from its count of
  // live burners.
  EXPECT_TRUE(runner->BurnersRunning());
  EXPECT_FALSE(runner->WaitForBurners(10));

  // The wait returns as the worker ends, with its line already logged.
  std::thread release([&] { burner.Release(kDongleFile); });
  // The release may come before or during this wait, and both must give true. The log is read
  // afterwards without waiting for the thread's exit, so the line has to be written before the
  // burner stops counting as running.
  EXPECT_TRUE(runner->WaitForBurners(30000));
  // A thread must be joined before its object goes out of scope, or the program is terminated.
  release.join();
  EXPECT_FALSE(runner->BurnersRunning());
  EXPECT_EQ(LogMessages(),
            std::vector<std::string>{"burnPy -V 0x2b94 -P 0x0100 \"C:\\My Firmware\\HT40Q_6201_V1_x.ef\"->>>> first"});
}

// A stale burner's script and the text its log line must end with; staleWrites without a value
// means it could not be started.
struct StaleCase {
  const char* label;
  std::optional<std::string> staleWrites;
  std::string staleLogTail;
  bool staleDies = false;
};

TEST_F(BurnerRunnerTest, StaleWorkerLogsButPublishesNothingIntoTheNextRun) {
  const StaleCase cases[] = {
      {"stale burner ends with an error", std::string("Error: stale"), "Error: stale"},
      {"stale burner could not be started", std::nullopt, ""},
      {"stale burner killed by the failure's kill", std::string("Burning"), "Burning", true},
  };
  int exits = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Held, so that it outlives its own update and ends only after the next run has begun.
    burner.Script(kDongleFile, c.staleWrites, true, ProcessEnd{c.staleDies, c.staleDies ? 9u : 0u});
    runner->Start(DevDongle, kDongleFile, AlwaysAttached);
    ASSERT_TRUE(burner.WaitForArrivals(exits + 1));

    // The update fails: the marker is cleared, the values reset, a new update starts.
    runner->ClearWorkerMarker();
    // Stands in for the reset of the values between updates; the Start below must raise the flag
    // again for the new run.
    values.burnerRunning.store(0);
    // A different file from the stale run's, since scripts are kept per file and the two workers
    // must be released one at a time.
    burner.Script(kHeadsetFile, "fresh", true);
    runner->Start(DevHeadset, kHeadsetFile, AlwaysAttached);
    ASSERT_TRUE(burner.WaitForArrivals(exits + 2));

    FinishRun(kDongleFile, exits++);
    // The flag and the result now belong to the headset's run, so the dongle's late end must leave
    // 1 and kNone in place, even when that burner failed or died. Its log line is still written.
    EXPECT_EQ(values.burnerRunning.load(std::memory_order_acquire), 1);
    EXPECT_EQ(runner->Result().state, BurnerRunState::kNone);
    EXPECT_EQ(LogMessages().back(),
              "burnPy -V 0x2b94 -P 0x0100 \"C:\\My Firmware\\HT40Q_6201_V1_x.ef\"->>>> " + c.staleLogTail);

    FinishRun(kHeadsetFile, exits++);
    EXPECT_EQ(values.burnerRunning.load(std::memory_order_acquire), 0);
    EXPECT_EQ(runner->Result().state, BurnerRunState::kEnded);
    EXPECT_EQ(LogMessages().back(), "burnPy -V 0x2b94 -P 0x0101 \"C:\\fw\\HT40Q_6202_V2.1_x.ff\"->>>> fresh");
    runner->ClearWorkerMarker();
  }
  EXPECT_EQ(LogMessages().size(), 2 * std::size(cases));
}

TEST_F(BurnerRunnerTest, ClearedMarkerLetsTheNextStartRunAFreshWorker) {
  // Neither run is held here, so the tests wait for exits alone; the second script replaces the
  // first for the same file.
  burner.Script(kDongleFile, "one");
  runner->Start(DevDongle, kDongleFile, AlwaysAttached);
  ASSERT_TRUE(burner.WaitForExits(1));
  runner->ClearWorkerMarker();
  EXPECT_EQ(runner->Result().state, BurnerRunState::kNone);

  burner.Script(kDongleFile, "two");
  runner->Start(DevDongle, kDongleFile, AlwaysAttached);
  ASSERT_TRUE(burner.WaitForExits(2));
  EXPECT_EQ(values.burnerRunning.load(std::memory_order_acquire), 0);
  EXPECT_EQ(runner->Result().state, BurnerRunState::kEnded);
  EXPECT_EQ(LogMessages().back(), "burnPy -V 0x2b94 -P 0x0100 \"C:\\My Firmware\\HT40Q_6201_V1_x.ef\"->>>> two");
  EXPECT_EQ(fake.processes.Launches().size(), 2u);
}

TEST_F(BurnerRunnerTest, WorkerEndingAfterTheRunnerIsGoneTouchesNothing) {
  burner.Script(kDongleFile, "late", true);
  runner->Start(DevDongle, kDongleFile, AlwaysAttached);
  ASSERT_TRUE(burner.WaitForArrivals(1));
  // The worker is still held at this point, so destroying the runner must not wait for it.
  runner.reset();

  FinishRun(kDongleFile, 0);
  // Stays at 1 because the orphaned worker lowers no flag. Unlike a stale worker whose runner
  // still exists, it logs nothing either, so the log file is never created.
  EXPECT_EQ(values.burnerRunning.load(), 1);
  EXPECT_FALSE(fake.files.Exists(kLogPath));
}

// Kill reports whether the request could be made, with one line per call, and needs no run started
// first. The fake counts the refused request too, hence two kills.
TEST_F(BurnerRunnerTest, KillLogsWhetherTheRequestCouldBeMade) {
  const std::pair<bool, std::string> cases[] = {{true, "ShellExecute_OK"}, {false, "ShellExecute_Fail"}};
  std::vector<std::string> expected;
  for (const auto& [succeeds, line] : cases) {
    fake.processes.SetKillSucceeds(succeeds);
    runner->Kill();
    expected.push_back(line);
  }
  EXPECT_EQ(fake.processes.Kills(), 2);
  EXPECT_EQ(LogMessages(), expected);
}

}  // namespace

// The machine is held up from just before each burner starts until it has ended,
// stale burners included; the update goes on whatever the system lets the
// program hold, and the log says what was not held.
TEST_F(BurnerRunnerTest, EachBurnerHoldsTheMachineUpForExactlyItsRun) {
  const struct {
    const char* label;
    HoldResult hold;
    std::vector<std::string> holdLines;
  } cases[] = {
      {"everything held", {HoldExtent::kSleepAndShutdown, u""}, {}},
      {"shutdown refused",
       {HoldExtent::kSleepOnly, u"Permission denied"},
       {"STEP MachineHold - sleep is held off during the burn, shutdown is not: Permission denied"}},
      {"nothing held",
       {HoldExtent::kNone, u"no logind: not activatable"},
       {"STEP MachineHold - the machine could not be kept awake during the burn: no logind: not activatable"}},
  };
  int exits = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fake.machineHold.SetResult(c.hold);
    // The log keeps growing over the cases, so each case looks only at lines added after this
    // point.
    const size_t linesBefore = LogMessages().size();
    burner.Script(kDongleFile, "stale", true);
    runner->Start(DevDongle, kDongleFile, AlwaysAttached);
    ASSERT_TRUE(burner.WaitForArrivals(exits + 1));
    EXPECT_EQ(fake.machineHold.Held(), 1);
    EXPECT_EQ(fake.machineHold.LastWhy(), u"Writing firmware to the dongle. Do not switch off.");

    // A failed update leaves its burner running; the next one holds on its own.
    runner->ClearWorkerMarker();
    burner.Script(kHeadsetFile, "fresh", true);
    runner->Start(DevHeadset, kHeadsetFile, AlwaysAttached);
    ASSERT_TRUE(burner.WaitForArrivals(exits + 2));
    // Two holds at once: the second burner does not share the first one's, so the end of the stale
    // run cannot let the machine sleep under the fresh one.
    EXPECT_EQ(fake.machineHold.Held(), 2);
    EXPECT_EQ(fake.machineHold.LastWhy(), u"Writing firmware to the headset. Do not switch off.");

    FinishRun(kDongleFile, exits++);
    // The hold is already given up when the worker's thread has ended, and only that worker's
    // hold.
    EXPECT_EQ(fake.machineHold.Held(), 1);
    FinishRun(kHeadsetFile, exits++);
    EXPECT_EQ(fake.machineHold.Held(), 0);
    runner->ClearWorkerMarker();

    std::vector<std::string> expected;
    // Both burners meet the same refusal, so each expected line appears twice.
    for (const auto& line : c.holdLines) expected.insert(expected.end(), 2, line);
    std::vector<std::string> holdLines;
    const std::vector<std::string> all = LogMessages();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (size_t i = linesBefore; i < all.size(); ++i)
      if (all[i].rfind("STEP MachineHold", 0) == 0) holdLines.push_back(all[i]);
    EXPECT_EQ(holdLines, expected);
    // Leaves no room for other lines: 2 new ones when everything is held, 4 when a hold is refused
    // in part or whole.
    EXPECT_EQ(all.size() - linesBefore, expected.size() + 2);  // and each burner's own line
  }
  // Every hold begun was also ended, the refused ones included.
  EXPECT_EQ(fake.machineHold.Begun(), fake.machineHold.Ended());
}
