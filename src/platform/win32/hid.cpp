/*
 * Lists the HID collections present and opens one by its path, giving back an object that owns the
 * handle and sends and reads feature reports through it. Nothing is held between listing and
 * opening, so a listed device may be gone by the time Open is called.
 */
#include "platform/win32/hid.h"

#include <windows.h>
// The HID library's headers declare C functions without saying so.
extern "C" {
#include <hidsdi.h>
}
#include <setupapi.h>

#include "platform/win32/wide.h"

namespace {

class Win32HidDevice : public HidDevice {
 public:
  explicit Win32HidDevice(HANDLE handle) : handle_(handle) {}
  ~Win32HidDevice() override { CloseHandle(handle_); }

  bool ReadAttributes(HidAttributes& attributes) override {
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    HIDP_CAPS caps{};
    // Without preparsed data, usage page and usage stay 0; the result tells only whether the
    // vendor and product IDs were read.
    if (HidD_GetPreparsedData(handle_, &preparsed)) {
      HidP_GetCaps(preparsed, &caps);
      HidD_FreePreparsedData(preparsed);
    }
    HIDD_ATTRIBUTES ids{};
    ids.Size = sizeof ids;
    const bool read = HidD_GetAttributes(handle_, &ids) != FALSE;
    attributes = HidAttributes{ids.VendorID, ids.ProductID, caps.UsagePage, caps.Usage};
    return read;
  }
  bool SetFeature(const uint8_t* report, size_t length) override {
    return HidD_SetFeature(handle_, const_cast<uint8_t*>(report), static_cast<ULONG>(length)) != FALSE;
  }
  bool GetFeature(uint8_t* report, size_t length) override {
    return HidD_GetFeature(handle_, report, static_cast<ULONG>(length)) != FALSE;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::vector<WString> Win32Hid::EnumerateCollections() {
  std::vector<WString> paths;
  GUID hidClass;
  HidD_GetHidGuid(&hidClass);
  HDEVINFO set = SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return paths;
  SP_DEVICE_INTERFACE_DATA interfaceData{};
  interfaceData.cbSize = sizeof interfaceData;
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, index, &interfaceData); ++index) {
    DWORD needed = 0;
    // This call is meant to fail: it only reports the size the path needs.
    SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, &needed, nullptr);
    // If no size came back, `needed` is still 0 and the buffer could not hold even the fixed part.
    if (needed < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
    std::vector<unsigned char> buffer(needed);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    // The size of the fixed structure, not of the buffer; the call fails with any other value.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, detail, needed, nullptr, nullptr))
      paths.push_back(FromWide(detail->DevicePath));
  }
  SetupDiDestroyDeviceInfoList(set);
  return paths;
}

HidOpenResult Win32Hid::Open(const WString& path, Access access) {
  // With no rights asked for, the attributes can still be read, even where another program keeps
  // the device from being opened for reading or writing.
  const DWORD rights = access == Access::kReadWrite ? GENERIC_READ | GENERIC_WRITE : 0;
  HANDLE handle =
      CreateFileW(ToWide(path).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return {nullptr, GetLastError() == ERROR_ACCESS_DENIED ? HidOpenStatus::kRefused : HidOpenStatus::kGone};
  return {std::make_unique<Win32HidDevice>(handle), HidOpenStatus::kOpened};
}

WString Win32Hid::RefusedAdvice() const { return u"another program holds the device or this user may not open it"; }
