// The Linux backend against the real file system, real locks and real child processes.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "app/diagnostic_log.h"
#include "platform/linux/clock.h"
#include "platform/linux/codepage.h"
#include "platform/linux/files.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/libraries.h"
#include "platform/linux/process.h"
#include "temp_folder.h"

namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = getenv(name);
    if (old != nullptr) old_ = old;
    had_ = old != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(LinuxLog, CreatesTheStateFolderChainAndAppendsWholeLinesFromTwoThreads) {
  TempFolder temp;
  ScopedEnv state("XDG_STATE_HOME", temp.Path() + "/state/deeper");
  LinuxFiles files;
  LinuxClock clock;
  LinuxCodepage codepage;
  DiagnosticLog log(clock, files, codepage);
  const std::string logPath = temp.Path() + "/state/deeper/LOG/Corvane HT40Q Xbox Headset Updater_Config.log";
  EXPECT_EQ(Utf16ToUtf8(log.FilePath()), logPath);

  constexpr int kLinesPerThread = 500;
  const WString first = u"first writer " + WString(200, u'a');
  const WString second = u"second writer caf\u00e9 " + WString(200, u'b');
  std::thread one([&] {
    for (int i = 0; i < kLinesPerThread; ++i) log.Write(first);
  });
  std::thread two([&] {
    for (int i = 0; i < kLinesPerThread; ++i) log.Write(second);
  });
  one.join();
  two.join();

  std::istringstream lines(ReadAll(logPath));
  std::string line;
  int firstCount = 0, secondCount = 0;
  while (std::getline(lines, line)) {
    ASSERT_GE(line.size(), 17u);
    EXPECT_EQ(line.substr(12, 5), " ::  ");
    const std::string message = line.substr(17);
    if (message == Utf16ToUtf8(first))
      ++firstCount;
    else if (message == Utf16ToUtf8(second))
      ++secondCount;
    else
      ADD_FAILURE() << "torn line: " << line;
  }
  EXPECT_EQ(firstCount, kLinesPerThread);
  EXPECT_EQ(secondCount, kLinesPerThread);
}

TEST(LinuxLog, AFileWhereTheFolderShouldBeLosesTheLineQuietly) {
  TempFolder temp;
  ScopedEnv state("XDG_STATE_HOME", temp.Path());
  std::ofstream(temp.Path() + "/LOG") << "in the way";
  LinuxFiles files;
  LinuxClock clock;
  LinuxCodepage codepage;
  DiagnosticLog log(clock, files, codepage);
  log.Write(u"STEP CreateDlg");
  EXPECT_EQ(ReadAll(temp.Path() + "/LOG"), "in the way");
}

TEST(LinuxInstanceLock, SecondHolderIsToldAndTheLockFreesWithTheFirst) {
  TempFolder temp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", temp.Path());
  LinuxInstanceLock first;
  LinuxInstanceLock second;
  EXPECT_EQ(first.Acquire(u"Corvane HT40Q Xbox Headset Updater_Config"), InstanceLock::Result::kAcquired);
  EXPECT_EQ(second.Acquire(u"Corvane HT40Q Xbox Headset Updater_Config"), InstanceLock::Result::kAlreadyExists);
  first.Release();
  EXPECT_EQ(second.Acquire(u"Corvane HT40Q Xbox Headset Updater_Config"), InstanceLock::Result::kAcquired);
}

TEST(LinuxFiles, ModuleDirectoryAndCurrentDirectory) {
  LinuxFiles files;
  const WString module = files.ModulePath();
  EXPECT_NE(module.find(u"linux_backend_tests"), WString::npos);
  TempFolder temp;
  const WString before = files.CurrentDirectory();
  ASSERT_TRUE(files.ChangeCurrentDirectory(Utf8ToUtf16(temp.Path())));
  EXPECT_EQ(files.CurrentDirectory(), Utf8ToUtf16(temp.Path()));
  files.ChangeCurrentDirectory(before);
}

TEST(LinuxProcessRunner, CapturesTheWholeErrorStreamAndKeepsArgumentsWhole) {
  LinuxProcessRunner runner;
  ProcessLaunch launch;
  launch.program = u"/bin/sh";
  launch.arguments = {u"-c", u"printf '%s|' \"$@\" >&2; printf 'not captured'", u"sh", u"-V", u"C:/my firmware/a b.ef"};
  const auto output = runner.RunCapturingErrorStream(launch);
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(*output, "-V|C:/my firmware/a b.ef|");

  // Several megabytes arrive whole: the stream is drained while the program runs.
  launch.arguments = {u"-c", u"head -c 5000000 /dev/zero | tr '\\0' x >&2"};
  const auto large = runner.RunCapturingErrorStream(launch);
  ASSERT_TRUE(large.has_value());
  EXPECT_EQ(large->size(), 5000000u);

  launch.program = u"/nonexistent/burnPy";
  EXPECT_FALSE(runner.RunCapturingErrorStream(launch).has_value());
}

// Whether a process has ended: gone, or a zombie that its parent has not yet reaped.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t nameEnd = line.rfind(')');
  return nameEnd != std::string::npos && line.compare(nameEnd + 2, 1, "Z") == 0;
}

std::vector<pid_t> PidsIn(const std::string& path) {
  std::ifstream file(path);
  std::vector<pid_t> pids;
  for (pid_t pid; file >> pid;) pids.push_back(pid);
  return pids;
}

TEST(LinuxProcessRunner, KillEndsARunningProgramAndItsChildren) {
  TempFolder temp;
  const std::string pids = temp.Path() + "/pids";
  LinuxProcessRunner runner;
  ProcessLaunch launch;
  launch.program = u"/bin/sh";
  // The program and its two children write their ids and would run for ten minutes.
  launch.arguments = {u"-c", Utf8ToUtf16("sleep 600 & echo $! >>'" + pids + "'; sleep 600 & echo $! >>'" + pids +
                                         "'; echo $$ >>'" + pids + "'; wait")};
  auto run = std::async(std::launch::async, [&] { return runner.RunCapturingErrorStream(launch); });
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (PidsIn(pids).size() < 3 && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::vector<pid_t> started = PidsIn(pids);
  ASSERT_EQ(started.size(), 3u) << "the program did not start its children";

  // The runner may learn of the program just after it has started: ask until it has ended.
  while (run.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready &&
         std::chrono::steady_clock::now() < bound)
    runner.KillAllBurners();
  const bool ended = run.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  std::vector<pid_t> alive;
  for (pid_t pid : started) {
    while (!Ended(pid) && std::chrono::steady_clock::now() < bound)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Ended(pid)) alive.push_back(pid);
  }
  // Whatever the kill left is ended here, so the test never waits ten minutes.
  for (pid_t pid : started) kill(pid, SIGKILL);
  EXPECT_TRUE(ended) << "the program still ran 10 s after the kill";
  EXPECT_TRUE(alive.empty()) << alive.size() << " of the program and its children outlived the kill";
  EXPECT_TRUE(run.get().has_value());
}

TEST(LinuxLibraryLoader, LoadsOnlyByPath) {
  LinuxLibraryLoader loader;
  EXPECT_EQ(loader.Load(u"libc.so.6"), nullptr);
  EXPECT_EQ(loader.Load(u"/nonexistent/libCheckPidVid.so"), nullptr);
  TempFolder temp;
  std::ofstream(temp.Path() + "/libCheckPidVid.so") << "not a library";
  EXPECT_EQ(loader.Load(Utf8ToUtf16(temp.Path() + "/libCheckPidVid.so")), nullptr);
}

}  // namespace
