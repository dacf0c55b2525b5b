/*
 * Derives a folder from a file path: /opt/app/run gives /opt/app/ when capacity allows.
 */
#include "app/module_directory.h"

WString MakeModuleDirectory(const WString& modulePath, char16_t separator, size_t capacity) {
  // Otherwise capacity - 1 would wrap round and cut nothing.
  if (capacity == 0) return WString();
  WString path = modulePath.substr(0, capacity - 1);
  const size_t last = path.rfind(separator);
  if (last == WString::npos) return WString();
  return path.substr(0, last + 1);
}
