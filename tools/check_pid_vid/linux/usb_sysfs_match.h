// Finds a USB device by its identifiers in a sysfs-style device folder.
#pragma once

// True when some entry directly below `devicesRoot` holds files idVendor and
// idProduct whose hexadecimal texts equal vid and pid. The presence library
// asks "/sys/bus/usb/devices"; tests ask a tree of their own. Keeps no state
// between calls and never throws: any failure reads as not present.
bool UsbDevicePresentUnder(const char* devicesRoot, int pid, int vid) noexcept;

// The value of an id file's text: one to four hexadecimal digits, optionally
// followed by a newline; -1 for anything else.
int ParseUsbIdText(const char* text, unsigned long length) noexcept;
