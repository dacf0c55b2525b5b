// The burner runner with real child processes: the stand-in burner beside a
// scratch "module directory", started by the Linux process runner.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "burner_verdict_cases.h"
#include "logged_burner_output.h"
#include "platform/fake/platform.h"
#include "platform/linux/codepage.h"
#include "platform/linux/files.h"
#include "platform/linux/process.h"
#include "update/burner_error_stream.h"
#include "update/burner_runner.h"

namespace {

class RealBurner : public ::testing::Test {
 protected:
  RealBurner() {
    std::ifstream source(TEST_TOOLS_DIR "/burnPy", std::ios::binary);
    std::ofstream(folder_ + "burnPy", std::ios::binary) << source.rdbuf();
    chmod((folder_ + "burnPy").c_str(), 0755);
    values_.burnerRunning = 0;
  }
  ~RealBurner() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  void Script(const std::string& script) { std::ofstream(folder_ + "burnPy.script") << script; }

  // Starts a run for the dongle and waits until its worker has published.
  void RunToEnd(
      BurnerRunner& runner, UpdateType kind, const WString& file,
      const BurnerRunner::Probe& probe = [](int, int) { return false; }) {
    runner.Start(kind, file, probe);
    WaitPublished();
  }

  void WaitPublished() {
    for (int i = 0; i < 3000 && values_.burnerRunning.load() != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(values_.burnerRunning.load(), 0);
  }

  std::string LoggedOutput() { return LoggedBurnerOutput(fake_.files, log_.FilePath()); }

  std::string Arguments() {
    std::ifstream args(folder_ + "burnPy.args");
    std::stringstream content;
    content << args.rdbuf();
    return content.str();
  }

  static std::string MakeFolder() {
    char pattern[] = "/tmp/ht40q burner XXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
  }

  std::string folder_ = MakeFolder();
  FakePlatform fake_;
  // The burner lock in the test's own folder: tests side by side never see each other's burners.
  LinuxProcessRunner processes_{folder_ + "burner.lock"};
  LinuxCodepage codepage_;
  ProcessValues values_;
  // The log writes with the system's code page, as the program's does.
  DiagnosticLog log_{fake_.clock, fake_.files, codepage_};
};

TEST_F(RealBurner, FirmwarePathWithBlanksArrivesAsOneArgumentWithTheChosenIds) {
  Script("text=Burning\\r\\nDone\\r\\n");
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, Utf8ToUtf16(folder_));
  RunToEnd(runner, DevDongle, u"/home/owner/My Firmware/HT40Q_6201_V1.0.5_x.ef",
           [](int pid, int vid) { return pid == 0x0100 && vid == 0x2B94; });
  EXPECT_EQ(Arguments(), "-V\n0x2b94\n-P\n0x0100\n/home/owner/My Firmware/HT40Q_6201_V1.0.5_x.ef\n\n");
  EXPECT_EQ(LoggedOutput(), "Burning\r\nDone\r\n");
  EXPECT_EQ(runner.Result().state, BurnerRunState::kEnded);
}

TEST_F(RealBurner, EmptyAndKeptTextsAreLogged) {
  const struct {
    const char* script;
    size_t size;
  } cases[] = {
      {"", 0},
      {"text=0123456789abcdef\nrepeat=8192\n", 16u * 8192u},
      {"text=0123456789abcdef\nrepeat=262144\n", 16u * 8192u + std::strlen("[... 4063232 bytes left out ...]")}};
  for (const auto& c : cases) {
    Script(c.script);
    BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, Utf8ToUtf16(folder_));
    RunToEnd(runner, DevHeadset, u"/fw/HT40Q_6202_V2_x.ff");
    const std::string output = LoggedOutput();
    EXPECT_EQ(output.size(), c.size);
    if (c.size > 0) {
      EXPECT_EQ(output.substr(c.size - 16), "0123456789abcdef");
    }
  }
}

// The whole verdict on real processes: exit code 0 and no error word is the only success.
TEST_F(RealBurner, OnlyACleanExitWithoutAnErrorWordSucceeds) {
  for (const auto& c : kVerdictCases) {
    SCOPED_TRACE(c.script);
    Script(c.script);
    BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, Utf8ToUtf16(folder_));
    RunToEnd(runner, DevDongle, u"/fw/HT40Q_6201_V1_x.ef");
    const std::optional<UpdateFailure> failure = JudgeBurner(runner.Result());
    ASSERT_EQ(failure.has_value(), c.failure.has_value());
    if (failure) {
      EXPECT_EQ(failure->cause, *c.failure);
      EXPECT_EQ(failure->detail, AsciiToWide(c.detail));
    }
  }
}

// A burner that is a shell script whose own child crashes ends with the shell's code for it.
TEST_F(RealBurner, ScriptWhoseChildCrashesFailsWithItsExitCode) {
  std::ofstream(folder_ + "burnPy") << "#!/bin/sh\nsh -c 'kill -SEGV $$'\n";
  chmod((folder_ + "burnPy").c_str(), 0755);
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, Utf8ToUtf16(folder_));
  RunToEnd(runner, DevDongle, u"/fw/HT40Q_6201_V1_x.ef");
  const std::optional<UpdateFailure> failure = JudgeBurner(runner.Result());
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->cause, FailureCause::kBurnerExitCode);
  EXPECT_EQ(failure->detail, u"139");
}

TEST_F(RealBurner, BurnerKilledFromOutsideFails) {
  Script("seconds=60\ntext=late\n");
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, Utf8ToUtf16(folder_));
  runner.Start(DevDongle, u"/fw/HT40Q_6201_V1_x.ef", [](int, int) { return false; });
  pid_t pid = 0;
  for (int i = 0; i < 1000 && pid == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(folder_ + "burnPy.pid") >> pid;
  }
  ASSERT_NE(pid, 0) << "the burner never started";
  kill(pid, SIGTERM);
  WaitPublished();
  const std::optional<UpdateFailure> failure = JudgeBurner(runner.Result());
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->cause, FailureCause::kBurnerEndedAbnormally);
}

// 300 MB of output cost no more than the kept text, and the verdict still follows the rule.
TEST_F(RealBurner, EndlessOutputIsBounded) {
  Script("text=0123456789abcdef\nrepeat=18750000\n");
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, Utf8ToUtf16(folder_));
  RunToEnd(runner, DevDongle, u"/fw/HT40Q_6201_V1_x.ef");
  EXPECT_FALSE(JudgeBurner(runner.Result()).has_value());
  const std::string output = LoggedOutput();
  EXPECT_LE(output.size(), BurnerErrorStream::kKeptHead + BurnerErrorStream::kKeptTail + 64);
  EXPECT_NE(output.find("[... "), std::string::npos);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak resident set in KiB";
}

TEST_F(RealBurner, KillEndsARunningBurner) {
  Script("seconds=60\ntext=late\n");
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, Utf8ToUtf16(folder_));
  const auto started = std::chrono::steady_clock::now();
  runner.Start(DevDongle, u"/fw/HT40Q_6201_V1_x.ef", [](int, int) { return false; });
  // Kill until the burner is gone: the first kill may come before the process exists.
  for (int i = 0; i < 500 && values_.burnerRunning.load() != 0; ++i) {
    runner.Kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  WaitPublished();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  EXPECT_EQ(LoggedOutput(), "");
  EXPECT_EQ(JudgeBurner(runner.Result())->cause, FailureCause::kBurnerEndedAbnormally);
}

// A folder name that is not UTF-8 reaches the burner, the files and the log's bytes unchanged.
TEST_F(RealBurner, FolderNamesThatAreNotUtf8ArriveByteForByte) {
  const std::string module = folder_ + "caf\xE9/";
  ASSERT_EQ(mkdir(module.c_str(), 0755), 0);
  ASSERT_EQ(rename((folder_ + "burnPy").c_str(), (module + "burnPy").c_str()), 0);
  // The program learns its folder from the system, as the module path.
  LinuxFiles files;
  const WString before = files.CurrentDirectory();
  ASSERT_EQ(chdir(module.c_str()), 0);
  const WString moduleDirectory = files.CurrentDirectory() + u"/";
  ASSERT_TRUE(files.ChangeCurrentDirectory(before));
  EXPECT_TRUE(files.Exists(moduleDirectory + u"burnPy"));

  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, moduleDirectory);
  RunToEnd(runner, DevDongle, moduleDirectory + u"HT40Q_6201_V1_x.ef");
  EXPECT_EQ(runner.Result().state, BurnerRunState::kEnded);
  std::ifstream args(module + "burnPy.args");
  std::stringstream content;
  content << args.rdbuf();
  EXPECT_EQ(content.str(), "-V\n0x3a61\n-P\n0x000e\n" + module + "HT40Q_6201_V1_x.ef\n\n");
  EXPECT_NE(fake_.files.Content(log_.FilePath()).find("\"" + module + "HT40Q_6201_V1_x.ef\"->>>> "), std::string::npos);
}

// Started by a parent that ignores SIGCHLD, the program would have its burner
// reaped by the system, and no exit code left to read: whatever the burner
// returned, that is never a clean end.
TEST_F(RealBurner, ABurnerReapedByTheSystemIsNeverACleanEnd) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGCHLD, &ignore, &before), 0);
  for (const char* script : {"exit=1\n", "text=Burn OK\n"}) {
    SCOPED_TRACE(script);
    Script(script);
    BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, Utf8ToUtf16(folder_));
    RunToEnd(runner, DevDongle, u"/fw/HT40Q_6201_V1_x.ef");
    const std::optional<UpdateFailure> failure = JudgeBurner(runner.Result());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->cause, FailureCause::kBurnerEndUnread);
  }
  sigaction(SIGCHLD, &before, nullptr);
}

TEST_F(RealBurner, MissingBurnerIsNotStarted) {
  std::remove((folder_ + "burnPy").c_str());
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, Utf8ToUtf16(folder_));
  RunToEnd(runner, DevDongle, u"/fw/HT40Q_6201_V1_x.ef");
  EXPECT_EQ(runner.Result().state, BurnerRunState::kNotStarted);
}

}  // namespace
