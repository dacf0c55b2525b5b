// The burner runner with real child processes: the stand-in burner beside a
// scratch "module directory", started by the Linux process runner.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/fake/platform.h"
#include "platform/linux/codepage.h"
#include "platform/linux/files.h"
#include "platform/linux/process.h"
#include "update/burner_runner.h"

namespace {

class RealBurner : public ::testing::Test {
 protected:
  RealBurner() {
    char pattern[] = "/tmp/ht40q burner XXXXXX";
    folder_ = mkdtemp(pattern);
    folder_ += "/";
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

  std::string Arguments() {
    std::ifstream args(folder_ + "burnPy.args");
    std::stringstream content;
    content << args.rdbuf();
    return content.str();
  }

  std::string folder_;
  FakePlatform fake_;
  LinuxProcessRunner processes_;
  LinuxCodepage codepage_;
  ProcessValues values_;
  DiagnosticLog log_{fake_.clock, fake_.files, fake_.codepage};
};

TEST_F(RealBurner, FirmwarePathWithBlanksArrivesAsOneArgumentWithTheChosenIds) {
  Script("text=Burning\\r\\nDone\\r\\n");
  BurnerRunner runner(processes_, codepage_, log_, values_, Utf8ToUtf16(folder_));
  RunToEnd(runner, DevDongle, u"/home/owner/My Firmware/HT40Q_6201_V1.0.5_x.ef",
           [](int pid, int vid) { return pid == 0x0100 && vid == 0x2B94; });
  EXPECT_EQ(Arguments(), "-V\n0x2b94\n-P\n0x0100\n/home/owner/My Firmware/HT40Q_6201_V1.0.5_x.ef\n\n");
  EXPECT_EQ(values_.burnerOutput, u"Burning\r\nDone\r\n");
  EXPECT_EQ(runner.Result().state, BurnerRunState::kFinished);
}

TEST_F(RealBurner, EmptyAndMegabyteTextsArePublishedWhole) {
  const struct {
    const char* script;
    size_t size;
  } cases[] = {{"", 0}, {"text=0123456789abcdef\nrepeat=262144\n", 16u * 262144u}};
  for (const auto& c : cases) {
    Script(c.script);
    BurnerRunner runner(processes_, codepage_, log_, values_, Utf8ToUtf16(folder_));
    RunToEnd(runner, DevHeadset, u"/fw/HT40Q_6202_V2_x.ff");
    EXPECT_EQ(values_.burnerOutput.size(), c.size);
    if (c.size > 0) {
      EXPECT_EQ(values_.burnerOutput.substr(c.size - 16), u"0123456789abcdef");
    }
  }
}

// A crash fails the run whatever was written; any exit code of a normal end leaves it to the words.
TEST_F(RealBurner, CrashIsAnAbnormalEndAndAnyExitCodeANormalOne) {
  const struct {
    const char* script;
    BurnerRunState state;
  } cases[] = {
      {"text=Burning 40%\ndies=1\n", BurnerRunState::kEndedAbnormally},
      {"text=Burning 40%\nexit=3\n", BurnerRunState::kFinished},
      {"text=Burning 40%\nexit=255\n", BurnerRunState::kFinished},
      {"text=Burning 40%\n", BurnerRunState::kFinished},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Script(c.script);
    BurnerRunner runner(processes_, codepage_, log_, values_, Utf8ToUtf16(folder_));
    RunToEnd(runner, DevDongle, u"/fw/HT40Q_6201_V1_x.ef");
    EXPECT_EQ(runner.Result().state, c.state);
    EXPECT_EQ(values_.burnerOutput, u"Burning 40%");
  }
}

TEST_F(RealBurner, KillEndsARunningBurner) {
  Script("seconds=60\ntext=late\n");
  BurnerRunner runner(processes_, codepage_, log_, values_, Utf8ToUtf16(folder_));
  const auto started = std::chrono::steady_clock::now();
  runner.Start(DevDongle, u"/fw/HT40Q_6201_V1_x.ef", [](int, int) { return false; });
  // Kill until the burner is gone: the first kill may come before the process exists.
  for (int i = 0; i < 500 && values_.burnerRunning.load() != 0; ++i) {
    runner.Kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  WaitPublished();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  EXPECT_EQ(values_.burnerOutput, u"");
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

  BurnerRunner runner(processes_, codepage_, log_, values_, moduleDirectory);
  RunToEnd(runner, DevDongle, moduleDirectory + u"HT40Q_6201_V1_x.ef");
  EXPECT_EQ(runner.Result().state, BurnerRunState::kFinished);
  std::ifstream args(module + "burnPy.args");
  std::stringstream content;
  content << args.rdbuf();
  EXPECT_EQ(content.str(), "-V\n0x3a61\n-P\n0x000e\n" + module + "HT40Q_6201_V1_x.ef\n\n");
  EXPECT_NE(codepage_.ToAnsi(values_.burnerArguments).find(module + "HT40Q_6201_V1_x.ef"), std::string::npos);
}

TEST_F(RealBurner, MissingBurnerIsNotStarted) {
  std::remove((folder_ + "burnPy").c_str());
  BurnerRunner runner(processes_, codepage_, log_, values_, Utf8ToUtf16(folder_));
  RunToEnd(runner, DevDongle, u"/fw/HT40Q_6201_V1_x.ef");
  EXPECT_EQ(runner.Result().state, BurnerRunState::kNotStarted);
}

}  // namespace
