// Threads: each call says which threads may make it. The presence probe loads,
// asks and frees its library on the UI thread and on every device poll's
// worker, which may overlap.
#pragma once

#include "platform/wtext.h"

class LibraryLoader {
 public:
  using Handle = void*;
  virtual ~LibraryLoader() = default;
  // Loads by full path only, never through the search path; nullptr on failure.
  // Any thread, several at once, also of the same library.
  virtual Handle Load(const WString& path) = 0;
  // Any thread, on a handle that thread loaded.
  virtual void* FindExport(Handle library, const char* name) = 0;
  // Any thread, on a handle that thread loaded.
  virtual void Free(Handle library) = 0;
  // The platform's file name of a library: "CheckPidVid.DLL", "libCheckPidVid.so". UI thread only.
  virtual WString LibraryFileName(const WString& baseName) const = 0;
};
