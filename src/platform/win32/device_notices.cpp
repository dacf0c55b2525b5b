#include "platform/win32/device_notices.h"

#include <dbt.h>
// The HID library's headers declare C functions without saying so.
extern "C" {
#include <hidsdi.h>
}

bool Win32DeviceNotices::Register() {
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  HidD_GetHidGuid(&filter.dbcc_classguid);
  // The registration ends with the window.
  return RegisterDeviceNotificationW(window_.Handle(), &filter, DEVICE_NOTIFY_WINDOW_HANDLE) != nullptr;
}
