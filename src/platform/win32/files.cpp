#include "platform/win32/files.h"

#include <windows.h>

#include <shlobj.h>

#include <cstdio>

#include "platform/win32/regular_file.h"
#include "platform/win32/wide.h"

WString Win32Files::ModulePath() {
  wchar_t buffer[260] = {};
  GetModuleFileNameW(nullptr, buffer, 260);
  buffer[259] = L'\0';
  return FromWide(buffer);
}

WString Win32Files::CurrentDirectory() {
  wchar_t buffer[MAX_PATH] = {};
  if (GetCurrentDirectoryW(MAX_PATH, buffer) == 0) return WString();
  return FromWide(buffer);
}

bool Win32Files::ChangeCurrentDirectory(const WString& path) {
  return SetCurrentDirectoryW(ToWide(path).c_str()) != FALSE;
}

bool Win32Files::Exists(const WString& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(ToWide(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool Win32Files::IsDirectory(const WString& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(ToWide(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32Files::MakeDirectory(const WString& path) { return CreateDirectoryW(ToWide(path).c_str(), nullptr) != FALSE; }

bool Win32Files::AppendLine(const WString& path, const std::string& bytes) {
  FILE* file = _wfopen(ToWide(path).c_str(), L"a");
  if (file == nullptr) return false;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fputc('\n', file) != EOF;
  return std::fclose(file) == 0 && written;
}

std::optional<std::string> Win32Files::ReadWholeFile(const WString& path, size_t limit) {
  // Shared as the system's profile reader shares it: an editor may hold the skin file open.
  return ReadRegularFile(path, limit, FILE_SHARE_READ | FILE_SHARE_WRITE);
}

WString Win32Files::DesktopFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, SHGFP_TYPE_CURRENT, folder))) return WString();
  return FromWide(folder);
}
