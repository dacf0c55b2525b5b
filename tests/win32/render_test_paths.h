// Paths the Windows backend tests share under Wine: the source tree's folders as
// drive Z: shows them, and a fresh temporary folder.
#pragma once

#include <windows.h>

#include <string>

#include "platform/wtext.h"

// Gives tests paths in the form Windows calls take: a Unix path such as /src/a becomes Z:\src\a,
// and a temporary folder lives as long as its WinTempFolder object. Files put there with Write are
// deleted along with the folder.
inline WString WinePath(const char* unixPath) {
  WString path = u"Z:" + Utf8ToUtf16(unixPath);
  for (char16_t& c : path)
    if (c == u'/') c = u'\\';
  return path;
}

class WinTempFolder {
 public:
  WinTempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"ht40q-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount());
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  // Clears plain files only: DeleteFileW fails on "." and "..", which does no harm, but a
  // subfolder would stay and keep RemoveDirectoryW from succeeding.
  ~WinTempFolder() {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do DeleteFileW((path_ + L"\\" + found.cFileName).c_str());
      while (FindNextFileW(search, &found));
      // An open search holds the folder, so it is closed before the removal.
      FindClose(search);
    }
    RemoveDirectoryW(path_.c_str());
  }
  WString File(const std::string& name) const {
    return WString(path_.begin(), path_.end()) + u"\\" + Utf8ToUtf16(name);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    const WString path = File(name);
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }

 private:
  std::wstring path_;
};
