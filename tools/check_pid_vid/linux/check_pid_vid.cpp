// The presence library for Linux, libCheckPidVid.so: answers whether a USB
// device with the given product and vendor identifier is attached, from the
// kernel's USB device folder.
#include "check_pid_vid/linux/usb_sysfs_match.h"

extern "C" __attribute__((visibility("default"))) int CheckUsbPidVid(int pid, int vid) {
  return UsbDevicePresentUnder("/sys/bus/usb/devices", pid, vid) ? 1 : 0;
}
