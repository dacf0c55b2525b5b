/*
 * Simulates loading with a map from path to exports: the handle Load gives out is the address of
 * that library's export map, which FindExport casts back and searches. Free only lowers the count
 * of loaded libraries.
 */
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/library_loader.h"

// Libraries that "exist" at given paths, each with named exports.
class FakeLibraryLoader : public LibraryLoader {
 public:
  void AddLibrary(const WString& path, std::map<std::string, void*> exports) {
    std::lock_guard<std::mutex> lock(mutex_);
    libraries_[path] = std::move(exports);
  }
  Handle Load(const WString& path) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = libraries_.find(path);
    if (found == libraries_.end()) return nullptr;
    ++loaded_;
    ++loads_;
    // Map elements stay put when other paths are added, so handles remain valid; adding the same
    // path again changes the exports behind handles already given out.
    return &found->second;
  }
  void* FindExport(Handle library, const char* name) override {
    auto* exports = static_cast<std::map<std::string, void*>*>(library);
    const auto found = exports->find(name);
    return found == exports->end() ? nullptr : found->second;
  }
  void Free(Handle) override { --loaded_; }
  WString LibraryFileName(const WString& baseName) const override { return baseName + u".DLL"; }
  int StillLoaded() const { return loaded_; }
  // How many loads there have been in all.
  int Loads() const { return loads_; }

 private:
  std::mutex mutex_;
  std::map<WString, std::map<std::string, void*>> libraries_;
  std::atomic<int> loaded_{0};
  std::atomic<int> loads_{0};
};
