// Whether a Windows USB hardware id names a device with given identifiers.
// Portable: the presence library for Windows uses it, tests run it anywhere.
#pragma once

#include <cstddef>
#include <string_view>

// True when `hardwareId` (such as "USB\VID_3A61&PID_000D&REV_0100") holds
// "VID_vvvv&PID_pppp" for these identifiers, compared without regard to case,
// standing after a '\' or '&' and followed by '&' or the end. Identifiers
// outside 0..0xFFFF never match.
bool HardwareIdNamesDevice(std::u16string_view hardwareId, int pid, int vid);

// The same over a list of hardware ids as the registry keeps it: each id ends
// in a zero unit and an empty id ends the list. At most `units` units are read,
// so a list missing its terminators is still read safely.
bool HardwareIdListNamesDevice(const char16_t* list, size_t units, int pid, int vid);
