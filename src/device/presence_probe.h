// Whether a USB device with a given product and vendor identifier is attached,
// asked of the presence library that lies beside the executable.
#pragma once

#include <cstdint>

#include "platform/library_loader.h"
#include "platform/wtext.h"

// File names of the presence library on each platform; the caller appends one
// to ModuleDirectory (which always ends in a separator) and hands over the path.
inline constexpr char16_t kPresenceLibraryWindows[] = u"CheckPidVid.DLL";
inline constexpr char16_t kPresenceLibraryLinux[] = u"libCheckPidVid.so";

// The one export of the presence library.
inline constexpr char kPresenceExport[] = "CheckUsbPidVid";

// The export's signature: PRODUCT identifier first, VENDOR identifier second,
// nonzero when attached. On x86-64 there is one calling convention, so the
// pointer type is declared plainly.
using CheckUsbPidVidFunction = int32_t (*)(int32_t pid, int32_t vid);

class PresenceProbe {
 public:
  PresenceProbe(LibraryLoader& loader, WString libraryPath);

  // Loads the library, asks it and frees it again, every call: the library is
  // never kept loaded. A missing library or export answers false.
  bool ProbeUsbId(int32_t pid, int32_t vid) const;

  // Each kind has two identifier pairs; the second is asked only when the
  // first says no.
  bool IsDongleAttached() const;
  bool IsHeadsetAttached() const;

 private:
  LibraryLoader& loader_;
  WString libraryPath_;
};
