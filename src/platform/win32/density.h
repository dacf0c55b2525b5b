// The pixel density of a window's monitor, as a per-monitor DPI-aware program
// sees it: GetDpiForWindow where the system has it (Windows 10 1607 and later),
// else the system's DPI.
#pragma once

#include <windows.h>

#include "platform/device_scale.h"

// Device pixels per logical pixel (96 DPI) of `window`.
DeviceScale WindowScale(HWND window);

// The scale that a DPI value (a WM_DPICHANGED one) gives.
inline DeviceScale ScaleOfDpi(UINT dpi) { return DeviceScale{dpi > 0 ? dpi / 96.0 : 1.0}; }
