#include "platform/win32/libraries.h"

#include <windows.h>

#include "platform/win32/wide.h"

LibraryLoader::Handle Win32LibraryLoader::Load(const WString& path) {
  // A bare name would be looked for on the search path; only full paths are loaded.
  if (path.find(u'\\') == WString::npos && path.find(u'/') == WString::npos) return nullptr;
  // The library's own imports: beside it (a presence library may bring its own),
  // then the system folder; never the current folder or the search path.
  return LoadLibraryExW(ToWide(path).c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* Win32LibraryLoader::FindExport(Handle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void Win32LibraryLoader::Free(Handle library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}
