/*
 * Compares the owner of an open file with SYSTEM, the Administrators group and the process's user.
 * A failed owner query counts as no.
 */
#include "platform/win32/trusted_owner.h"

#include <aclapi.h>

#include <vector>

bool IsTrustedOwner(PSID owner, PSID user) {
  if (owner == nullptr || !IsValidSid(owner)) return false;
  return IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
         (user != nullptr && IsValidSid(user) && EqualSid(owner, user));
}

bool HasTrustedOwner(HANDLE handle) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS)
    return false;
  HANDLE token = nullptr;
  std::vector<char> user;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    DWORD size = 0;
    // Without a buffer this call only reports the size needed for the TOKEN_USER and its SID.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user.resize(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
    CloseHandle(token);
  }
  // Points into the user buffer; null when the lookup failed, leaving only the two system accounts
  // to match.
  const PSID userSid = user.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  const bool trusted = IsTrustedOwner(owner, userSid);
  // The owner SID lies inside this descriptor, so freeing waits until the comparison is done.
  LocalFree(descriptor);
  return trusted;
}
