// The kill starts the system's own command interpreter.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/win32/process.h"

namespace {

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

// A stand-in named cmd.exe in the current directory records its arguments
// (the stand-in burner writes burnPy.args beside itself) if it is ever started.
// Wine's shell takes a bare cmd.exe from the system folder whatever lies
// elsewhere, so there only Windows' own search order can show the difference.
TEST(Win32Kill, StartsTheSystemsCommandInterpreterNotOneInTheCurrentDirectory) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"ht40q kill " + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW((Folder(self) + L"test-tools\\burnPy.exe").c_str(), (folder + L"cmd.exe").c_str(), FALSE));
  wchar_t before[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  SetCurrentDirectoryW(folder.c_str());

  EXPECT_TRUE(Win32ProcessRunner().KillAllBurners());
  const std::wstring planted = folder + L"burnPy.args";
  bool plantedRan = false;
  // The request does not wait for the interpreter; give a stand-in the time it would need to show.
  for (int i = 0; i < 30 && !plantedRan; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    plantedRan = GetFileAttributesW(planted.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  EXPECT_FALSE(plantedRan) << "the cmd.exe of the current directory was started";

  SetCurrentDirectoryW(before);
  for (const wchar_t* name : {L"cmd.exe", L"burnPy.args"}) DeleteFileW((folder + name).c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
