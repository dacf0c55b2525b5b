// The burner runner with real child processes on Windows: the stand-in burner
// copied into a folder with a blank in its name, started with the exact command
// line, and ended by the kill.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/platform.h"
#include "platform/win32/codepage.h"
#include "platform/win32/process.h"
#include "update/burner_runner.h"

namespace {

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

class RealBurner : public ::testing::Test {
 protected:
  RealBurner() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"ht40q burner " + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
    CopyFileW((Folder(self) + L"test-tools\\burnPy.exe").c_str(), (folder_ + L"burnPy.exe").c_str(), FALSE);
    values_.burnerRunning = 0;
  }
  ~RealBurner() override {
    for (const wchar_t* name : {L"burnPy.exe", L"burnPy.script", L"burnPy.args"}) DeleteFileW((folder_ + name).c_str());
    RemoveDirectoryW(folder_.c_str());
  }

  void Script(const std::string& script) { std::ofstream((folder_ + L"burnPy.script").c_str()) << script; }

  std::string Arguments() {
    std::ifstream args((folder_ + L"burnPy.args").c_str());
    std::stringstream content;
    content << args.rdbuf();
    return content.str();
  }

  void WaitPublished() {
    for (int i = 0; i < 6000 && values_.burnerRunning.load() != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(values_.burnerRunning.load(), 0);
  }

  WString ModuleDirectory() const { return WString(folder_.begin(), folder_.end()); }

  std::wstring folder_;
  FakePlatform fake_;
  Win32ProcessRunner processes_;
  Win32Codepage codepage_;
  ProcessValues values_;
  DiagnosticLog log_{fake_.clock, fake_.files, fake_.codepage};
};

TEST_F(RealBurner, QuotedProgramAndFirmwarePathWithBlanks) {
  Script("text=Burning\\r\\nDone\\r\\n");
  BurnerRunner runner(processes_, codepage_, log_, values_, ModuleDirectory());
  runner.Start(DevHeadset, u"C:\\My Firmware\\HT40Q_6202_V2.1_x.ff",
               [](int pid, int vid) { return pid == 0x0101 && vid == 0x2B94; });
  WaitPublished();
  EXPECT_EQ(runner.Result().state, BurnerRunState::kFinished);
  EXPECT_EQ(Arguments(), "-V\n0x2b94\n-P\n0x0101\nC:\\My Firmware\\HT40Q_6202_V2.1_x.ff\n\n");
  EXPECT_EQ(values_.burnerOutput, u"Burning\r\nDone\r\n");
}

TEST_F(RealBurner, TextLargerThanThePipeArrivesWhole) {
  Script("text=0123456789abcdef\nrepeat=65536\n");
  BurnerRunner runner(processes_, codepage_, log_, values_, ModuleDirectory());
  runner.Start(DevDongle, u"C:\\fw\\HT40Q_6201_V1_x.ef", [](int, int) { return false; });
  WaitPublished();
  EXPECT_EQ(values_.burnerOutput.size(), 16u * 65536u);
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
    BurnerRunner runner(processes_, codepage_, log_, values_, ModuleDirectory());
    runner.Start(DevDongle, u"C:\\fw\\HT40Q_6201_V1_x.ef", [](int, int) { return false; });
    WaitPublished();
    EXPECT_EQ(runner.Result().state, c.state);
    EXPECT_EQ(values_.burnerOutput, u"Burning 40%");
  }
}

// The command processor finds TASKKILL through PATH before the system's own, so
// the stand-in in its own folder at the front of PATH answers the kill.
class StandInTaskkill {
 public:
  explicit StandInTaskkill(const std::wstring& folder) : folder_(folder + L"taskkill\\") {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    CreateDirectoryW(folder_.c_str(), nullptr);
    CopyFileW((Folder(self) + L"test-tools\\taskkill\\taskkill.exe").c_str(), (folder_ + L"taskkill.exe").c_str(),
              FALSE);
    const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    path_.resize(length);
    GetEnvironmentVariableW(L"PATH", path_.data(), length);
    path_.resize(length > 0 ? length - 1 : 0);
    SetEnvironmentVariableW(L"PATH", (folder_ + L";" + path_).c_str());
  }
  ~StandInTaskkill() {
    SetEnvironmentVariableW(L"PATH", path_.c_str());
    for (const wchar_t* name : {L"taskkill.exe", L"taskkill.args"}) DeleteFileW((folder_ + name).c_str());
    RemoveDirectoryW(folder_.c_str());
  }

  // One line per run of the stand-in, each argument in brackets.
  std::vector<std::string> Runs() const {
    std::ifstream file((folder_ + L"taskkill.args").c_str());
    std::vector<std::string> runs;
    for (std::string line; std::getline(file, line);) runs.push_back(line);
    return runs;
  }

 private:
  std::wstring folder_;
  std::wstring path_;
};

TEST_F(RealBurner, KillEndsARunningBurner) {
  StandInTaskkill taskkill(folder_);
  Script("seconds=60\ntext=late\n");
  BurnerRunner runner(processes_, codepage_, log_, values_, ModuleDirectory());
  const auto started = std::chrono::steady_clock::now();
  runner.Start(DevDongle, u"C:\\fw\\HT40Q_6201_V1_x.ef", [](int, int) { return false; });
  // The first kill may come before the process exists; ask again until it has gone.
  for (int i = 0; i < 20 && values_.burnerRunning.load() != 0; ++i) {
    runner.Kill();
    for (int j = 0; j < 50 && values_.burnerRunning.load() != 0; ++j)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  WaitPublished();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  EXPECT_EQ(values_.burnerOutput, u"");
  const std::vector<std::string> runs = taskkill.Runs();
  ASSERT_FALSE(runs.empty()) << "the kill never reached taskkill";
  for (const std::string& run : runs) EXPECT_EQ(run, "[/F][/T][/IM][burnPy.exe]");
}

}  // namespace
