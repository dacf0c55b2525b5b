#pragma once

#include <string>

// A folder of this user's that no one else can write to: only there may a lock
// file lie, since anyone who can write to its folder could hold the lock for us.
bool IsPrivateFolder(const std::string& folder);
