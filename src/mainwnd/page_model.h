#pragma once

#include <cstdint>

#include "platform/wtext.h"
#include "update/firmware_name.h"
#include "update/update_type.h"

enum PageId : int32_t { PGMAIN = 100000, PGUPDATE = 100002, PGUPDATING = 100003, PGSUCCESS = 100004 };

constexpr int kProgressBarId = 10001;

// The platform's help command, sent for F1 and handled by the application.
constexpr uint32_t kHelpCommand = 57670;

constexpr int kModalCancel = 2;

// The page texts' colour (0x00BBGGRR).
constexpr uint32_t kPageTextColor = 0xFFFFFF;
