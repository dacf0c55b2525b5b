// Whose files the diagnostic log may be written into. C:\LOG is shared by every
// user of the machine: whoever made the folder or the log file first owns it and
// could open it to everyone, and the owner's lines (paths with user names) would
// go where another user reads and changes them.
#pragma once

#include <windows.h>

// SYSTEM, the Administrators group and `user`; no one else, and no owner at all.
bool IsTrustedOwner(PSID owner, PSID user);

// The owner of the file or folder behind `handle` (opened with READ_CONTROL),
// judged against the user this process runs as.
bool HasTrustedOwner(HANDLE handle);
