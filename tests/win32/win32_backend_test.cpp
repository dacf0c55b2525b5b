// The Win32 backend on Windows itself (here: under Wine).
#include <windows.h>

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <optional>
#include <string>

#include "base/diagnostic_log.h"
#include "platform/win32/clock.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/instance_lock.h"
#include "platform/win32/libraries.h"
#include "platform/win32/process.h"
#include "platform/win32/wide.h"

namespace {

TEST(Win32InstanceLock, SecondCreatorIsToldAndTheNameEndsWithTheLastHandle) {
  Win32InstanceLock first;
  Win32InstanceLock second;
  const WString name = u"HT40Q updater backend test lock";
  EXPECT_EQ(first.Acquire(name), InstanceLock::Result::kAcquired);
  EXPECT_EQ(second.Acquire(name), InstanceLock::Result::kAlreadyExists);
  first.Release();
  EXPECT_EQ(second.Acquire(name), InstanceLock::Result::kAcquired);
  second.Release();
}

TEST(Win32Log, WritesCrLfLinesInTheAnsiCodePageUnderTheFixedName) {
  Win32Files files;
  Win32Clock clock;
  Win32Codepage codepage;
  DiagnosticLog log(clock, files, codepage);
  EXPECT_EQ(log.FilePath(), u"C:\\LOG\\Corvane HT40Q Xbox Headset Updater_Config.log");
  const auto before = files.ReadWholeFile(log.FilePath(), SIZE_MAX).value_or(std::string());
  log.Write(u"backend test 100% line\ncontinued");
  const auto after = files.ReadWholeFile(log.FilePath(), SIZE_MAX).value_or(std::string());
  ASSERT_GT(after.size(), before.size());
  EXPECT_EQ(after.substr(0, before.size()), before);
  const std::string added = after.substr(before.size());
  EXPECT_EQ(added.substr(12), " ::  backend test 100% line\r\ncontinued\r\n");
  EXPECT_TRUE(files.IsDirectory(u"C:\\LOG"));
}

TEST(Win32Codepage, UnrepresentableCharactersBecomeTheDefaultCharacter) {
  Win32Codepage codepage;
  // The code page's own default character, a question mark, stands for what it cannot show.
  EXPECT_EQ(codepage.ToAnsi(u"A\u4E2D"), "A?");
  EXPECT_EQ(codepage.FromAnsi("abc"), u"abc");
}

TEST(Win32Files, ModuleDirectoryPieces) {
  Win32Files files;
  const WString module = files.ModulePath();
  EXPECT_NE(module.find(u"win32_backend_tests"), WString::npos);
  EXPECT_LT(module.size(), 260u);
  EXPECT_FALSE(files.Exists(u"C:\\no such folder\\no such file"));
}

// Only a file on disk within the bound is read: a device name (NUL, CON, COM1 in
// any folder) or a folder named as the skin file is none.
TEST(Win32Files, ReadsOnlyAFileOnDiskWithinTheBound) {
  Win32Files files;
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  const WString folder = FromWide(base);
  const WString path = folder + u"ht40q-read-test.ini";
  HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, "[S]\r\nk=v\r\n", 10, &written, nullptr);
  CloseHandle(file);
  const struct {
    WString path;
    size_t limit;
    std::optional<std::string> expected;
  } cases[] = {
      {path, 10, "[S]\r\nk=v\r\n"},         {path, 9, std::nullopt},
      {folder + u"NUL", 100, std::nullopt}, {folder + u"nul.ini", 100, std::nullopt},
      {folder, 100, std::nullopt},          {folder + u"ht40q-absent.ini", 100, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(files.ReadWholeFile(c.path, c.limit), c.expected) << Utf16ToUtf8(c.path);
  DeleteFileW(ToWide(path).c_str());
}

// C:\LOG is shared by every user of the machine: it is made with its own
// access list (which Wine does not keep, so only its making is seen here), and
// a log file that is a second name of another file is never written: another
// user could have made it a name of a file of the owner's choosing.
TEST(Win32Files, TheLogFolderIsMadeAndALogFileWithTwoNamesIsRefused) {
  Win32Files files;
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  const WString folder = FromWide(base) + u"ht40q-log-test-" + AsciiToWide(std::to_string(GetCurrentProcessId()));
  ASSERT_TRUE(files.MakeDirectory(folder));
  const WString log = folder + u"\\log.log";
  const WString second = folder + u"\\second name.log";
  EXPECT_TRUE(files.AppendLine(log, "first"));
  ASSERT_TRUE(CreateHardLinkW(ToWide(second).c_str(), ToWide(log).c_str(), nullptr));
  EXPECT_FALSE(files.AppendLine(second, "through the second name"));
  EXPECT_FALSE(files.AppendLine(log, "to a file with two names"));
  EXPECT_EQ(files.ReadWholeFile(log, SIZE_MAX), std::optional<std::string>("first\r\n"));
  DeleteFileW(ToWide(second).c_str());
  DeleteFileW(ToWide(log).c_str());
  RemoveDirectoryW(ToWide(folder).c_str());
}

TEST(Win32ProcessRunner, CapturesTheErrorStreamOfARealProcess) {
  Win32ProcessRunner runner;
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  ProcessLaunch launch;
  launch.program = FromWide(system) + u"\\cmd";
  launch.commandLine = u"cmd.exe /c \"echo burner says hello 1>&2 & exit 5\"";
  std::string stream;
  const auto gather = [&stream](const char* bytes, size_t size) { stream.append(bytes, size); };
  const auto output = runner.RunCapturingErrorStream(launch, gather);
  ASSERT_TRUE(output.has_value());
  EXPECT_NE(stream.find("burner says hello"), std::string::npos);
  EXPECT_EQ(output->exitCode, 5u);
  EXPECT_FALSE(output->abnormal);

  launch.program = u"C:\\no such folder\\burnPy";
  launch.commandLine = u"\"C:\\no such folder\\burnPy\"  -V 0x3a61";
  EXPECT_FALSE(runner.RunCapturingErrorStream(launch, gather).has_value());
}

TEST(Win32LibraryLoader, LoadsOnlyByPath) {
  Win32LibraryLoader loader;
  EXPECT_EQ(loader.Load(u"kernel32.dll"), nullptr);
  EXPECT_EQ(loader.Load(u"C:\\no such folder\\CheckPidVid.DLL"), nullptr);
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const WString kernel = WString(system, system + wcslen(system)) + u"\\kernel32.dll";
  LibraryLoader::Handle library = loader.Load(kernel);
  ASSERT_NE(library, nullptr);
  EXPECT_NE(loader.FindExport(library, "GetTickCount"), nullptr);
  EXPECT_EQ(loader.FindExport(library, "CheckUsbPidVid"), nullptr);
  loader.Free(library);
}

}  // namespace
