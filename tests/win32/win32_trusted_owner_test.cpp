// Whose folder and log file the diagnostic log is written into. Wine keeps no
// owners of its own: every file it made reads as owned by the user it runs as.
#include <windows.h>

#include <gtest/gtest.h>
#include <sddl.h>

#include <string>

#include "platform/win32/trusted_owner.h"

namespace {

// A SID from its string form, freed with the object.
class Sid {
 public:
  explicit Sid(const wchar_t* text) { ConvertStringSidToSidW(text, &sid_); }
  ~Sid() { LocalFree(sid_); }
  Sid(const Sid&) = delete;
  Sid& operator=(const Sid&) = delete;
  PSID Get() const { return sid_; }

 private:
  PSID sid_ = nullptr;
};

TEST(Win32TrustedOwner, OnlySystemTheAdministratorsAndTheUserAreTrusted) {
  const Sid user(L"S-1-5-21-1004336348-1177238915-682003330-1001");
  const struct {
    const wchar_t* owner;
    bool trusted;
  } cases[] = {
      {L"S-1-5-18", true},                                        // SYSTEM
      {L"S-1-5-32-544", true},                                    // Administrators
      {L"S-1-5-21-1004336348-1177238915-682003330-1001", true},   // the user
      {L"S-1-5-21-1004336348-1177238915-682003330-1002", false},  // another user of the machine
      {L"S-1-5-21-1004336348-1177238915-682003330-500", false},   // the Administrator account, not the group
      {L"S-1-5-32-545", false},                                   // Users
      {L"S-1-5-11", false},                                       // Authenticated Users
      {L"S-1-1-0", false},                                        // Everyone
      {L"S-1-5-7", false},                                        // Anonymous, Wine's owner of another Unix user's file
      {L"S-1-3-0", false},                                        // Creator Owner
  };
  for (const auto& c : cases) {
    const Sid owner(c.owner);
    ASSERT_NE(owner.Get(), nullptr);
    EXPECT_EQ(IsTrustedOwner(owner.Get(), user.Get()), c.trusted) << c.owner;
  }
  EXPECT_FALSE(IsTrustedOwner(nullptr, user.Get()));
}

// The real owner query on a folder and a file this user made, through the
// handles the log opens them with.
TEST(Win32TrustedOwner, WhatThisUserMadeIsTrusted) {
  wchar_t temp[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring folder = std::wstring(temp) + L"ht40q owner " + std::to_wstring(GetCurrentProcessId());
  const std::wstring file = folder + L"\\made.log";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const HANDLE folderHandle = CreateFileW(folder.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const HANDLE fileHandle = CreateFileW(file.c_str(), FILE_APPEND_DATA | READ_CONTROL, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(folderHandle, INVALID_HANDLE_VALUE);
  ASSERT_NE(fileHandle, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(HasTrustedOwner(folderHandle));
  EXPECT_TRUE(HasTrustedOwner(fileHandle));
  CloseHandle(fileHandle);
  CloseHandle(folderHandle);
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
