// The presence library for Windows, CheckPidVid.DLL: answers whether a USB
// device with the given product and vendor identifier is present, from the
// hardware ids of the present devices of the "USB" enumerator.
#include <windows.h>

#include <setupapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "check_pid_vid/common/hardware_id_match.h"

namespace {

// The hardware ids of one device as a list of zero-ended ids; empty on failure.
std::u16string HardwareIds(HDEVINFO devices, SP_DEVINFO_DATA& device) {
  DWORD needed = 0;
  SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_HARDWAREID, nullptr, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed, 0);
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_HARDWAREID, &type, buffer.data(),
                                         static_cast<DWORD>(buffer.size()), &needed) ||
      type != REG_MULTI_SZ) {
    return {};
  }
  std::u16string ids(buffer.size() / sizeof(char16_t), u'\0');
  std::memcpy(&ids[0], buffer.data(), ids.size() * sizeof(char16_t));
  return ids;
}

bool UsbDevicePresent(int pid, int vid) {
  HDEVINFO devices = SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; !found && SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    const std::u16string ids = HardwareIds(devices, device);
    found = HardwareIdListNamesDevice(ids.data(), ids.size(), pid, vid);
  }
  SetupDiDestroyDeviceInfoList(devices);
  return found;
}

}  // namespace

// Exported undecorated through check_pid_vid.def. Keeps no state: each call
// has its own device list, so calls from several threads may overlap.
extern "C" int CheckUsbPidVid(int pid, int vid) {
  try {
    return UsbDevicePresent(pid, vid) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
