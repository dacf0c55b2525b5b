// The kill starts the system's own taskkill, never a program of that name
// planted beside the updater or in its current directory.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/win32/process.h"

namespace {

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The updater's folder is its current directory, where a command interpreter
// looks for TASKKILL first: a batch file, a program and an interpreter of the
// same names planted there each leave a marker if they are ever started.
TEST(Win32Kill, NeverStartsATaskkillPlantedInTheCurrentDirectory) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"ht40q kill " + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  std::ofstream((folder + L"TASKKILL.bat").c_str()) << "echo ran>\"%~dp0bat.marker\"\r\n";
  ASSERT_TRUE(CopyFileW((Folder(self) + L"test-tools\\taskkill\\taskkill.exe").c_str(),
                        (folder + L"taskkill.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW((Folder(self) + L"test-tools\\burnPy.exe").c_str(), (folder + L"cmd.exe").c_str(), FALSE));
  wchar_t before[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  SetCurrentDirectoryW(folder.c_str());

  EXPECT_TRUE(Win32ProcessRunner().KillAllBurners());
  const std::wstring markers[] = {folder + L"bat.marker", folder + L"taskkill.args", folder + L"burnPy.args"};
  bool plantedRan = false;
  // The request does not wait for the kill; give a planted program the time it would need to show.
  for (int i = 0; i < 30 && !plantedRan; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const std::wstring& marker : markers) plantedRan = plantedRan || Exists(marker);
  }
  EXPECT_FALSE(plantedRan) << "a program planted in the current directory was started";

  SetCurrentDirectoryW(before);
  for (const wchar_t* name :
       {L"TASKKILL.bat", L"taskkill.exe", L"cmd.exe", L"bat.marker", L"taskkill.args", L"burnPy.args", L"burnPy.pid"})
    DeleteFileW((folder + name).c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
