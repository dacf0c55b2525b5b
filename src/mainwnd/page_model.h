#pragma once

#include <cstdint>

#include "base/update_type.h"
#include "platform/wtext.h"
#include "update/firmware_name.h"

enum PageId : int32_t { PGMAIN = 100000, PGUPDATE = 100002, PGUPDATING = 100003, PGSUCCESS = 100004 };

// The platform's help command, sent for F1 and handled by the application.
constexpr uint32_t kHelpCommand = 57670;

constexpr int kModalCancel = 2;
