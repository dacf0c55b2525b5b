#pragma once

#include "platform/wtext.h"

class LibraryLoader {
 public:
  using Handle = void*;
  virtual ~LibraryLoader() = default;
  // Loads by full path only, never through the search path; nullptr on failure.
  virtual Handle Load(const WString& path) = 0;
  virtual void* FindExport(Handle library, const char* name) = 0;
  virtual void Free(Handle library) = 0;
  // The platform's file name of a library: "CheckPidVid.DLL", "libCheckPidVid.so".
  virtual WString LibraryFileName(const WString& baseName) const = 0;
};
