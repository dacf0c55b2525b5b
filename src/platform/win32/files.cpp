#include "platform/win32/files.h"

#include <windows.h>

#include <sddl.h>
#include <shlobj.h>

#include "platform/win32/regular_file.h"
#include "platform/win32/trusted_owner.h"
#include "platform/win32/wide.h"

namespace {

// A real folder (a junction or a link would lead the line wherever whoever made
// it chose), owned by someone the log's lines may be trusted to.
bool IsTrustedFolder(const std::wstring& folder) {
  const HANDLE handle = CreateFileW(folder.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool trusted = GetFileInformationByHandle(handle, &info) &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && HasTrustedOwner(handle);
  CloseHandle(handle);
  return trusted;
}

}  // namespace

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

bool Win32Files::MakeDirectory(const WString& path) {
  // SYSTEM and Administrators: everything. Every signed-in user: list the folder
  // and add files, nothing of another user's files; what a user adds is its own
  // (creator owner). Protected: nothing is inherited from the drive's root, where
  // every user may modify every file.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x1000A3;;;AU)(A;OICIIO;FA;;;CO)", SDDL_REVISION_1, &descriptor,
          nullptr))
    return false;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const bool made = CreateDirectoryW(ToWide(path).c_str(), &attributes) != FALSE;
  LocalFree(descriptor);
  return made;
}

bool Win32Files::AppendLine(const WString& path, const std::string& bytes) {
  const std::wstring file = ToWide(path);
  const size_t separator = file.rfind(L'\\');
  if (separator == std::wstring::npos || !IsTrustedFolder(file.substr(0, separator))) return false;
  // Append-only: every write lands at the end, also with another copy writing.
  HANDLE handle =
      CreateFileW(file.c_str(), FILE_APPEND_DATA | FILE_READ_DATA | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // Checked by handle: a link of any kind, a second name of another user's file,
  // or a file another user made first in the log's place, is left alone.
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  const bool usable = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
                      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
                      info.nNumberOfLinks == 1 && HasTrustedOwner(handle) && GetFileSizeEx(handle, &size);
  std::string line;
  for (char c : bytes + "\n") {
    if (c == '\n') line += '\r';
    line += c;
  }
  // A last line left without its end (a program killed while writing it) ends before this one.
  LARGE_INTEGER lastByte{};
  lastByte.QuadPart = size.QuadPart - 1;
  char last = '\n';
  DWORD read = 0;
  if (usable && size.QuadPart > 0 && SetFilePointerEx(handle, lastByte, nullptr, FILE_BEGIN) &&
      ReadFile(handle, &last, 1, &read, nullptr) && read == 1 && last != '\n')
    line.insert(0, "\r\n");
  DWORD written = 0;
  const bool whole = usable && WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                     written == line.size();
  CloseHandle(handle);
  return whole;
}

uint64_t Win32Files::FileSize(const WString& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return 0;
  return uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
}

bool Win32Files::RenameOver(const WString& from, const WString& to) {
  return MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

std::optional<std::string> Win32Files::ReadWholeFile(const WString& path, size_t limit) {
  // Shared as the system's profile reader shares it: an editor may hold the skin file open.
  return ReadRegularFile(path, limit, FILE_SHARE_READ | FILE_SHARE_WRITE);
}

bool Win32Files::IsReadableFile(const WString& path) {
  // A folder does not open without backup semantics; a device opens but is no disk file.
  const HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return disk;
}

WString Win32Files::DesktopFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, SHGFP_TYPE_CURRENT, folder))) return WString();
  return FromWide(folder);
}
