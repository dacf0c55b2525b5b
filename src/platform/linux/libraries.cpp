#include "platform/linux/libraries.h"

#include <dlfcn.h>

LibraryLoader::Handle LinuxLibraryLoader::Load(const WString& path) {
  // A path with a slash is never looked up on the search path.
  const std::string narrow = WideToNative(path);
  if (narrow.find('/') == std::string::npos) return nullptr;
  return dlopen(narrow.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* LinuxLibraryLoader::FindExport(Handle library, const char* name) { return dlsym(library, name); }

void LinuxLibraryLoader::Free(Handle library) {
  if (library != nullptr) dlclose(library);
}
