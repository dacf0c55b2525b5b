/*
 * Loads libraries by path and finds their exports; a base name gets its .DLL ending here.
 */
#pragma once

#include "platform/library_loader.h"

class Win32LibraryLoader : public LibraryLoader {
 public:
  Handle Load(const WString& path) override;
  void* FindExport(Handle library, const char* name) override;
  void Free(Handle library) override;
  WString LibraryFileName(const WString& baseName) const override { return baseName + u".DLL"; }
};
