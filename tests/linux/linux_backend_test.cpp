// The Linux backend against the real file system, real locks and real child processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "base/diagnostic_log.h"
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
  // The program's own name, made this process's: an updater open on the machine
  // holds the lock of that name for the user, beyond the test's folders.
  const WString name = u"Corvane HT40Q Xbox Headset Updater_Config " + Utf8ToUtf16(std::to_string(getpid()));
  LinuxInstanceLock first;
  LinuxInstanceLock second;
  EXPECT_EQ(first.Acquire(name), InstanceLock::Result::kAcquired);
  EXPECT_EQ(second.Acquire(name), InstanceLock::Result::kAlreadyExists);
  first.Release();
  EXPECT_EQ(second.Acquire(name), InstanceLock::Result::kAcquired);
}

// Where the usual place cannot hold the lock, the next one does; a lock that
// someone holds is the only "already exists".
TEST(LinuxInstanceLock, APlaceThatCannotHoldTheLockPassesItOnToTheNext) {
  // The process's own name: the lock is held for the user machine-wide, and
  // another run of these tests may be holding its own.
  static const std::string lockName = "ht40q lock test " + std::to_string(getpid());
  const WString name = Utf8ToUtf16(lockName);
  struct Case {
    const char* what;
    std::function<LockPlace(const std::string& temp)> first;
  };
  const Case cases[] = {
      {"missing folder",
       [](const std::string& t) {
         return LockPlace{t + "/nowhere", false};
       }},
      {"folder open to all",
       [](const std::string& t) {
         mkdir((t + "/open").c_str(), 0777);
         chmod((t + "/open").c_str(), 0777);
         return LockPlace{t + "/open", false};
       }},
      {"folder of another user",
       [](const std::string& t) {
         mkdir((t + "/theirs").c_str(), 0700);
         // Only root can give a folder away; for anyone else chown fails and the folder stays theirs.
         if (chown((t + "/theirs").c_str(), 65534, 65534) != 0) return LockPlace{t + "/nowhere", false};
         return LockPlace{t + "/theirs", true};
       }},
      {"folder through a link",
       [](const std::string& t) {
         mkdir((t + "/real").c_str(), 0700);
         symlink((t + "/real").c_str(), (t + "/link").c_str());
         return LockPlace{t + "/link", true};
       }},
      {"lock path taken by a folder",
       [](const std::string& t) {
         mkdir((t + "/taken").c_str(), 0700);
         mkdir((t + "/taken/" + lockName + ".lock").c_str(), 0700);
         return LockPlace{t + "/taken", false};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    const std::vector<LockPlace> places{c.first(temp.Path()), {temp.Path() + "/next/private", true}};
    LinuxInstanceLock first(places);
    LinuxInstanceLock second(places);
    EXPECT_EQ(first.Acquire(name), InstanceLock::Result::kAcquired);
    EXPECT_EQ(second.Acquire(name), InstanceLock::Result::kAlreadyExists);
    struct stat info {};
    ASSERT_EQ(stat((temp.Path() + "/next/private").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(access((temp.Path() + "/next/private/" + lockName + ".lock").c_str(), F_OK), 0);
    first.Release();
    EXPECT_EQ(second.Acquire(name), InstanceLock::Result::kAcquired);
  }
}

TEST(LinuxInstanceLock, NoUsablePlaceFailsWithoutClaimingAnotherCopy) {
  TempFolder temp;
  LinuxInstanceLock lock({{temp.Path() + "/nowhere", false}, {"/proc/ht40q", true}});
  EXPECT_EQ(lock.Acquire(u"ht40q lock test " + Utf8ToUtf16(std::to_string(getpid()))), InstanceLock::Result::kFailed);
}

// A runtime folder that does not exist leaves the lock to the private folder in /tmp.
TEST(LinuxInstanceLock, RuntimeFolderPointingNowhereFallsBackToTheUsersOwnFolder) {
  TempFolder temp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", temp.Path() + "/gone");
  ScopedEnv state("XDG_STATE_HOME", temp.Path() + "/state");
  const WString name = u"ht40q lock test " + Utf8ToUtf16(std::to_string(getpid()));
  LinuxInstanceLock first;
  LinuxInstanceLock second;
  EXPECT_EQ(first.Acquire(name), InstanceLock::Result::kAcquired);
  EXPECT_EQ(second.Acquire(name), InstanceLock::Result::kAlreadyExists);
  first.Release();
  unlink(("/tmp/ht40q-updater-" + std::to_string(getuid()) + "/" + Utf16ToUtf8(name) + ".lock").c_str());
  unlink((temp.Path() + "/state/" + Utf16ToUtf8(name) + ".lock").c_str());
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

// Runs the program to its end and gathers its error stream.
std::optional<ProcessEnd> RunGathering(LinuxProcessRunner& runner, const ProcessLaunch& launch, std::string& stream) {
  stream.clear();
  return runner.RunCapturingErrorStream(launch, [&](const char* bytes, size_t size) { stream.append(bytes, size); });
}

// The same on a thread of its own, as the burner's worker runs it.
std::future<std::optional<ProcessEnd>> RunInBackground(LinuxProcessRunner& runner, const ProcessLaunch& launch) {
  return std::async(std::launch::async, [&runner, launch] {
    std::string stream;
    return RunGathering(runner, launch, stream);
  });
}

TEST(LinuxProcessRunner, CapturesTheWholeErrorStreamAndKeepsArgumentsWhole) {
  TempFolder temp;
  LinuxProcessRunner runner(temp.File("burner.lock"));
  ProcessLaunch launch;
  std::string stream;
  launch.program = u"/bin/sh";
  launch.arguments = {u"-c", u"printf '%s|' \"$@\" >&2; printf 'not captured'", u"sh", u"-V", u"C:/my firmware/a b.ef"};
  const auto output = RunGathering(runner, launch, stream);
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(stream, "-V|C:/my firmware/a b.ef|");
  EXPECT_FALSE(output->abnormal);
  EXPECT_EQ(output->exitCode, 0u);

  // Several megabytes arrive whole: the stream is drained while the program runs.
  launch.arguments = {u"-c", u"head -c 5000000 /dev/zero | tr '\\0' x >&2; exit 7"};
  const auto large = RunGathering(runner, launch, stream);
  ASSERT_TRUE(large.has_value());
  EXPECT_EQ(stream.size(), 5000000u);
  EXPECT_EQ(large->exitCode, 7u);

  launch.program = u"/nonexistent/burnPy";
  EXPECT_FALSE(RunGathering(runner, launch, stream).has_value());
}

// The burner starts clean: nothing of this program open but its three standard
// streams and the burner lock, no signal ignored or blocked, whatever this
// program has set.
TEST(LinuxProcessRunner, ProgramGetsOnlyItsStandardStreamsTheLockAndDefaultSignals) {
  const int leaked = open("/dev/null", O_RDONLY);  // inheritable, as a descriptor a launcher left open would be
  ASSERT_GE(leaked, 3);
  const auto previousPipe = signal(SIGPIPE, SIG_IGN);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigset_t previousMask;
  pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);

  TempFolder temp;
  LinuxProcessRunner runner(temp.File("burner.lock"));
  ProcessLaunch launch;
  launch.program = u"/bin/sh";
  // The shell looks for its own descriptors above 2 before it redirects anything
  // (a redirection keeps a copy of the stream it replaces), then reads its signal masks.
  launch.arguments = {
      u"-c",
      u"n=3; open=; while [ $n -lt 1024 ]; do [ -e /proc/$$/fd/$n ] && open=\"$open $n\"; n=$((n+1)); done; "
      u"echo \"open:$open\" >&2; "
      u"while read k v; do case $k in SigBlk:|SigIgn:) echo $k $v >&2;; esac; done </proc/$$/status"};
  std::string stream;
  const auto end = RunGathering(runner, launch, stream);

  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  signal(SIGPIPE, previousPipe);
  close(leaked);
  ASSERT_TRUE(end.has_value());
  std::istringstream lines(stream);
  std::string descriptors, blockedLine, ignoredLine;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("SigBlk: ", 0) == 0) {
      blockedLine = line;
    } else if (line.rfind("SigIgn: ", 0) == 0) {
      ignoredLine = line;
    } else {
      descriptors += line + " ";
    }
  }
  EXPECT_EQ(descriptors, "open: 3 ");
  EXPECT_EQ(blockedLine, "SigBlk: 0000000000000000");
  // The C library keeps two real-time signals of its own above 31, out of any program's reach.
  ASSERT_FALSE(ignoredLine.empty()) << stream;
  EXPECT_EQ(std::stoull(ignoredLine.substr(8), nullptr, 16) & 0x7FFFFFFFull, 0u) << ignoredLine;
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

// Another copy of the program sees a burner for exactly as long as the burner,
// or a child it handed the lock on to, lives: also once the runner that started
// it has moved on, as when the program that started it was killed.
TEST(LinuxProcessRunner, EveryCopySeesTheBurnerLockWhileTheBurnerLives) {
  TempFolder temp;
  const std::string lock = temp.File("burner.lock");
  LinuxProcessRunner runner(lock);
  LinuxProcessRunner otherCopy(lock);
  EXPECT_FALSE(otherCopy.AnyBurnerRunning());

  const std::string go = temp.File("go");
  const std::string started = temp.File("started");
  const std::string childPid = temp.File("child");
  ProcessLaunch launch;
  launch.program = u"/bin/sh";
  // The burner starts a child that outlives it, as a burner's helper process may.
  launch.arguments = {u"-c", Utf8ToUtf16("sleep 600 & echo $! >'" + childPid + "'; : >'" + started +
                                         "'; while [ ! -e '" + go + "' ]; do sleep 0.02; done")};
  auto run = RunInBackground(runner, launch);
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (access(started.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(access(started.c_str(), F_OK), 0) << "the burner did not start";
  EXPECT_TRUE(otherCopy.AnyBurnerRunning());
  EXPECT_TRUE(runner.AnyBurnerRunning());

  std::ofstream(go.c_str()).put('x');
  ASSERT_TRUE(run.get().has_value());
  const std::vector<pid_t> child = PidsIn(childPid);
  ASSERT_EQ(child.size(), 1u);
  EXPECT_TRUE(otherCopy.AnyBurnerRunning()) << "the burner's child no longer holds the lock";
  kill(child[0], SIGKILL);
  while (otherCopy.AnyBurnerRunning() && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(otherCopy.AnyBurnerRunning());
}

// Where the lock's folder is not the user's own, anyone could hold the lock for
// the user: the burner runs without it, and no burner is seen.
TEST(LinuxProcessRunner, NoBurnerLockInAFolderOthersCanWrite) {
  TempFolder temp;
  ASSERT_EQ(chmod(temp.Path().c_str(), 0777), 0);
  LinuxProcessRunner runner(temp.File("burner.lock"));
  ProcessLaunch launch;
  launch.program = u"/bin/sh";
  launch.arguments = {u"-c", u"[ -e /proc/$$/fd/3 ] && echo lock >&2; exit 0"};
  std::string stream;
  ASSERT_TRUE(RunGathering(runner, launch, stream).has_value());
  EXPECT_EQ(stream, "");
  EXPECT_FALSE(runner.AnyBurnerRunning());
  EXPECT_NE(access(temp.File("burner.lock").c_str(), F_OK), 0);
}

TEST(LinuxProcessRunner, KillEndsARunningProgramAndItsChildren) {
  TempFolder temp;
  const std::string pids = temp.Path() + "/pids";
  LinuxProcessRunner runner(temp.File("burner.lock"));
  ProcessLaunch launch;
  launch.program = u"/bin/sh";
  // The program and its two children write their ids and would run for ten minutes.
  launch.arguments = {u"-c", Utf8ToUtf16("sleep 600 & echo $! >>'" + pids + "'; sleep 600 & echo $! >>'" + pids +
                                         "'; echo $$ >>'" + pids + "'; wait")};
  auto run = RunInBackground(runner, launch);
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
  const std::optional<ProcessEnd> end = run.get();
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->abnormal);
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
