#pragma once

#include <cstdint>

// Which device an update is for; NODEVICE while none is attached.
enum UpdateType : int32_t { NODEVICE = -1, DevDongle = 1, DevHeadset = 2 };
