// The burner runner with real child processes on Windows: the stand-in burner
// copied into a folder with a blank in its name, started with the exact command
// line, judged by how it ended, and ended by the kill.
#include <windows.h>

#include <gtest/gtest.h>
#include <psapi.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../linux/burner_verdict_cases.h"
#include "../linux/logged_burner_output.h"
#include "platform/fake/platform.h"
#include "platform/win32/codepage.h"
#include "platform/win32/process.h"
#include "update/burner_error_stream.h"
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
    for (const wchar_t* name : {L"burnPy.exe", L"burnPy.script", L"burnPy.args", L"burnPy.pid", L"go", L"release"})
      DeleteFileW((folder_ + name).c_str());
    RemoveDirectoryW(folder_.c_str());
  }

  void Script(const std::string& script) { std::ofstream((folder_ + L"burnPy.script").c_str()) << script; }

  // The stand-in burner's process id once it has written it; 0 when it never does.
  DWORD StartedBurnerId() const {
    DWORD pid = 0;
    for (int i = 0; i < 1000 && pid == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream((folder_ + L"burnPy.pid").c_str()) >> pid;
    }
    return pid;
  }

  std::string Arguments() {
    std::ifstream args((folder_ + L"burnPy.args").c_str());
    std::stringstream content;
    content << args.rdbuf();
    return content.str();
  }

  std::string LoggedOutput() { return LoggedBurnerOutput(fake_.files, log_.FilePath()); }

  void WaitPublished() {
    for (int i = 0; i < 6000 && values_.burnerRunning.load() != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(values_.burnerRunning.load(), 0);
  }

  WString ModuleDirectory() const { return WString(folder_.begin(), folder_.end()); }

  std::wstring folder_;
  FakePlatform fake_;
  // A burner lock of the test's own: other runs in the session never see its burners.
  const std::wstring burnerLock_ = L"Local\\HT40Q test burner lock " + std::to_wstring(GetCurrentProcessId());
  Win32ProcessRunner processes_{burnerLock_};
  Win32Codepage codepage_;
  ProcessValues values_;
  DiagnosticLog log_{fake_.clock, fake_.files, fake_.codepage};
};

TEST_F(RealBurner, QuotedProgramAndFirmwarePathWithBlanks) {
  Script("text=Burning\\r\\nDone\\r\\n");
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, ModuleDirectory());
  runner.Start(DevHeadset, u"C:\\My Firmware\\HT40Q_6202_V2.1_x.ff",
               [](int pid, int vid) { return pid == 0x0101 && vid == 0x2B94; });
  WaitPublished();
  EXPECT_EQ(runner.Result().state, BurnerRunState::kEnded);
  EXPECT_EQ(Arguments(), "-V\n0x2b94\n-P\n0x0101\nC:\\My Firmware\\HT40Q_6202_V2.1_x.ff\n\n");
  EXPECT_EQ(LoggedOutput(), "Burning\r\nDone\r\n");
}

// 300 MB of output cost no more than the kept text.
TEST_F(RealBurner, EndlessOutputIsBounded) {
  Script("text=0123456789abcdef\nrepeat=18750000\n");
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, ModuleDirectory());
  runner.Start(DevDongle, u"C:\\fw\\HT40Q_6201_V1_x.ef", [](int, int) { return false; });
  WaitPublished();
  EXPECT_FALSE(JudgeBurner(runner.Result()).has_value());
  const std::string output = LoggedOutput();
  EXPECT_LE(output.size(), BurnerErrorStream::kKeptHead + BurnerErrorStream::kKeptTail + 64);
  EXPECT_NE(output.find("[... "), std::string::npos);
  PROCESS_MEMORY_COUNTERS memory{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory));
  EXPECT_LT(memory.PeakWorkingSetSize, 100u * 1024 * 1024);
}

// The whole verdict on real processes: exit code 0 and no error word is the only success.
TEST_F(RealBurner, OnlyACleanExitWithoutAnErrorWordSucceeds) {
  for (const auto& c : kVerdictCases) {
    SCOPED_TRACE(c.script);
    Script(c.script);
    BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, ModuleDirectory());
    runner.Start(DevDongle, u"C:\\fw\\HT40Q_6201_V1_x.ef", [](int, int) { return false; });
    WaitPublished();
    const std::optional<UpdateFailure> failure = JudgeBurner(runner.Result());
    ASSERT_EQ(failure.has_value(), c.failure.has_value());
    if (failure) {
      EXPECT_EQ(failure->cause, *c.failure);
      EXPECT_EQ(failure->detail, AsciiToWide(c.detail));
    }
  }
}

// The burner inherits no handle of this program but its error stream and the
// burner lock: it is given handles to a file and to a named kernel object like
// the lock, opened here, inheritable, and finds them closed.
TEST_F(RealBurner, BurnerInheritsNoOtherHandle) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  const std::wstring probe = folder_ + L"probe.txt";
  const HANDLE leakedFile =
      CreateFileW(probe.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                  CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(leakedFile, INVALID_HANDLE_VALUE);
  const HANDLE leakedMutex = CreateMutexW(&inheritable, FALSE, (burnerLock_ + L" beside").c_str());
  ASSERT_NE(leakedMutex, nullptr);
  std::string script;
  for (const HANDLE leaked : {leakedFile, leakedMutex})
    script += "probe=" + std::to_string(reinterpret_cast<uintptr_t>(leaked)) + "\n";
  Script(script);
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, ModuleDirectory());
  runner.Start(DevDongle, u"C:\\fw\\HT40Q_6201_V1_x.ef", [](int, int) { return false; });
  WaitPublished();
  CloseHandle(leakedFile);
  CloseHandle(leakedMutex);
  DeleteFileW(probe.c_str());
  EXPECT_EQ(LoggedOutput(), "probe: closed\nprobe: closed");
}

// Every copy of the program sees a burner for as long as it lives, and as long as
// a program it handed the burner lock on to lives, though the burner itself, and
// the run that started it, have ended.
TEST_F(RealBurner, ABurnerIsSeenWhileItOrAProgramItHandedTheLockToRuns) {
  EXPECT_FALSE(processes_.AnyBurnerRunning());
  Script("after=go\nhandon=release\n");
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, ModuleDirectory());
  runner.Start(DevDongle, u"C:\\fw\\HT40Q_6201_V1_x.ef", [](int, int) { return false; });
  const DWORD pid = StartedBurnerId();
  ASSERT_NE(pid, 0u) << "the burner never started";
  EXPECT_TRUE(processes_.AnyBurnerRunning());

  std::ofstream((folder_ + L"go").c_str()) << "go\n";
  WaitPublished();
  const DWORD handedOnTo = std::stoul(LoggedOutput());
  ASSERT_NE(handedOnTo, 0u) << "the burner could not hand on";
  const HANDLE helper = OpenProcess(SYNCHRONIZE, FALSE, handedOnTo);
  ASSERT_NE(helper, nullptr);
  EXPECT_TRUE(processes_.AnyBurnerRunning());

  std::ofstream((folder_ + L"release").c_str()) << "release\n";
  EXPECT_EQ(WaitForSingleObject(helper, 60000), WAIT_OBJECT_0);
  CloseHandle(helper);
  EXPECT_FALSE(processes_.AnyBurnerRunning());
}

// What Task Manager and "taskkill /F" do: TerminateProcess with exit code 1,
// which is no exception status, so only the exit code rule catches it. Wine's
// own taskkill ends a process with 0, so the stand-in, which ends it as
// Windows does, makes the kill, from a process of its own.
TEST_F(RealBurner, BurnerKilledFromOutsideFails) {
  Script("seconds=60\ntext=late\n");
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, ModuleDirectory());
  runner.Start(DevDongle, u"C:\\fw\\HT40Q_6201_V1_x.ef", [](int, int) { return false; });
  const DWORD pid = StartedBurnerId();
  ASSERT_NE(pid, 0u) << "the burner never started";
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + Folder(self) + L"test-tools\\taskkill\\taskkill.exe\" /F /IM burnPy.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION taskkill{};
  ASSERT_TRUE(
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &taskkill));
  WaitForSingleObject(taskkill.hProcess, 30000);
  CloseHandle(taskkill.hThread);
  CloseHandle(taskkill.hProcess);
  WaitPublished();
  const std::optional<UpdateFailure> failure = JudgeBurner(runner.Result());
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->cause, FailureCause::kBurnerExitCode);
  EXPECT_EQ(failure->detail, u"1");
}

// The kill starts the system's own taskkill by its full path. Wine's taskkill
// refuses /T, so for this test the stand-in takes its place in the system
// folder, and Wine is told to load it in place of its built-in one.
class StandInTaskkill {
 public:
  StandInTaskkill() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    folder_ = std::wstring(system) + L"\\";
    MoveFileExW((folder_ + L"taskkill.exe").c_str(), (folder_ + L"taskkill.exe.system").c_str(),
                MOVEFILE_REPLACE_EXISTING);
    installed_ = CopyFileW((Folder(self) + L"test-tools\\taskkill\\taskkill.exe").c_str(),
                           (folder_ + L"taskkill.exe").c_str(), FALSE);
    RegSetKeyValueW(HKEY_CURRENT_USER, kOverrides, L"taskkill.exe", REG_SZ, L"native", sizeof L"native");
  }
  ~StandInTaskkill() {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kOverrides, L"taskkill.exe");
    DeleteFileW((folder_ + L"taskkill.args").c_str());
    MoveFileExW((folder_ + L"taskkill.exe.system").c_str(), (folder_ + L"taskkill.exe").c_str(),
                MOVEFILE_REPLACE_EXISTING);
  }
  bool Installed() const { return installed_; }

  // One line per run of the stand-in, each argument in brackets.
  std::vector<std::string> Runs() const {
    std::ifstream file((folder_ + L"taskkill.args").c_str());
    std::vector<std::string> runs;
    for (std::string line; std::getline(file, line);) runs.push_back(line);
    return runs;
  }

 private:
  static constexpr wchar_t kOverrides[] = L"Software\\Wine\\DllOverrides";
  std::wstring folder_;
  bool installed_ = false;
};

TEST_F(RealBurner, KillEndsARunningBurner) {
  StandInTaskkill taskkill;
  ASSERT_TRUE(taskkill.Installed());
  Script("seconds=60\ntext=late\n");
  BurnerRunner runner(processes_, fake_.machineHold, codepage_, log_, values_, ModuleDirectory());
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
  EXPECT_EQ(LoggedOutput(), "");
  // Ended from outside, with the exit code taskkill gives: a failed update.
  ASSERT_TRUE(JudgeBurner(runner.Result()).has_value());
  EXPECT_EQ(JudgeBurner(runner.Result())->cause, FailureCause::kBurnerExitCode);
  const std::vector<std::string> runs = taskkill.Runs();
  ASSERT_FALSE(runs.empty()) << "the kill never reached taskkill";
  for (const std::string& run : runs) EXPECT_EQ(run, "[/F][/T][/IM][burnPy.exe]");
}

}  // namespace
