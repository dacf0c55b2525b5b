// Whether a USB device with a given product and vendor identifier is attached,
// asked of the presence library that lies beside the executable.
#pragma once

#include <cstdint>

#include "platform/library_loader.h"
#include "platform/wtext.h"

// The presence library's name without the platform's prefix and extension;
// LibraryLoader::LibraryFileName gives the file that lies in ModuleDirectory.
inline const WString kPresenceLibraryBaseName = u"CheckPidVid";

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
