// The burner's error stream file: every byte handed on once and in order, and
// what was handed on given back to the file system where it frees zeroed ranges.
#include <windows.h>

#include <gtest/gtest.h>
#include <winioctl.h>

#include <cstdint>
#include <string>

#include "platform/win32/error_stream_file.h"

namespace {

uint64_t Allocated(HANDLE file) {
  FILE_STANDARD_INFO info{};
  if (!GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info)) return UINT64_MAX;
  return static_cast<uint64_t>(info.AllocationSize.QuadPart);
}

void Write(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ASSERT_EQ(written, bytes.size());
}

// Whether the temporary folder's file system frees a zeroed range of a sparse
// file. NTFS does; FAT does not, and Wine answers FSCTL_SET_ZERO_DATA with
// ERROR_NOT_SUPPORTED, so there the stream file keeps all it was given.
bool ZeroedRangesAreFreed() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"spr", 0, name) == 0) return false;
  const HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  const std::string megabyte(size_t{1} << 20, 'x');
  DWORD written = 0;
  FILE_ZERO_DATA_INFORMATION range{};
  range.BeyondFinalZero.QuadPart = static_cast<LONGLONG>(megabyte.size());
  const bool freed = DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr) &&
                     WriteFile(file, megabyte.data(), static_cast<DWORD>(megabyte.size()), &written, nullptr) &&
                     DeviceIoControl(file, FSCTL_SET_ZERO_DATA, &range, sizeof range, nullptr, 0, &returned, nullptr) &&
                     Allocated(file) < megabyte.size();
  CloseHandle(file);
  return freed;
}

// Pieces of every size around the release unit, each byte telling its place:
// a range given back too early would come out as zeros.
TEST(Win32ErrorStreamFile, HandsOnEveryByteOnceAndInOrder) {
  ErrorStreamFile stream;
  ASSERT_TRUE(stream.Usable());
  std::string written, handed;
  const auto output = [&](const char* bytes, size_t size) { handed.append(bytes, size); };
  for (const size_t size : {size_t{1}, size_t{65535}, size_t{1}, size_t{65536}, size_t{200000}, size_t{3} << 20}) {
    std::string piece(size, '\0');
    for (char& c : piece) {
      c = static_cast<char>('a' + written.size() % 23);
      written += c;
    }
    Write(stream.WriteHandle(), piece);
    stream.Drain(output);
  }
  EXPECT_TRUE(handed == written) << handed.size() << " bytes handed on of " << written.size();
}

// 64 MB written and handed on in pieces leave no more than the last piece on disk.
TEST(Win32ErrorStreamFile, WhatWasHandedOnLeavesTheDisk) {
  if (!ZeroedRangesAreFreed()) GTEST_SKIP() << "the temporary folder's file system does not free zeroed ranges";
  ErrorStreamFile stream;
  ASSERT_TRUE(stream.Usable());
  const std::string megabyte(size_t{1} << 20, 'e');
  uint64_t handed = 0;
  for (int i = 0; i < 64; ++i) {
    Write(stream.WriteHandle(), megabyte);
    stream.Drain([&](const char*, size_t size) { handed += size; });
  }
  EXPECT_EQ(handed, uint64_t{64} << 20);
  EXPECT_LE(Allocated(stream.WriteHandle()), uint64_t{2} << 20);
}

}  // namespace
