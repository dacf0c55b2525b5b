#include "platform/win32/error_stream_file.h"

#include <winioctl.h>

namespace {

// What is given back at a time: NTFS frees a sparse file's space in units of
// 64 KB, and a range that ends inside a unit would only be overwritten with zeros.
constexpr uint64_t kReleaseUnit = uint64_t{64} * 1024;

}  // namespace

ErrorStreamFile::ErrorStreamFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"bpy", 0, name) == 0) return;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  // Deleted by the system once the last handle to it, the burner's included, is closed.
  write_ = CreateFileW(name, GENERIC_WRITE, kShareAll, &inheritable, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (write_ == INVALID_HANDLE_VALUE) return;
  // Sparse before the first byte lands, so that zeroed ranges are freed; a file
  // system without sparse files keeps the whole stream, as before.
  DWORD returned = 0;
  DeviceIoControl(write_, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  // A handle of this program's own, so that its reads never move the burner's write position.
  read_ = CreateFileW(name, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
}

ErrorStreamFile::~ErrorStreamFile() {
  if (read_ != INVALID_HANDLE_VALUE) CloseHandle(read_);
  if (write_ != INVALID_HANDLE_VALUE) CloseHandle(write_);
}

void ErrorStreamFile::Drain(const ProcessRunner::OutputSink& output) {
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(read_, buffer, sizeof buffer, &n, nullptr) && n > 0) {
    output(buffer, n);
    readBytes_ += n;
    // Only what has been read lies below readBytes_: the burner writes past it.
    const uint64_t end = readBytes_ / kReleaseUnit * kReleaseUnit;
    if (end <= released_) continue;
    FILE_ZERO_DATA_INFORMATION range{};
    range.FileOffset.QuadPart = static_cast<LONGLONG>(released_);
    range.BeyondFinalZero.QuadPart = static_cast<LONGLONG>(end);
    DWORD returned = 0;
    if (DeviceIoControl(write_, FSCTL_SET_ZERO_DATA, &range, sizeof range, nullptr, 0, &returned, nullptr))
      released_ = end;
  }
}
