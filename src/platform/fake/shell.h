/*
 * Records opened paths and debug lines instead of acting on them; only the debug lines are locked
 * and handed back as a copy.
 */
#pragma once

#include <mutex>
#include <vector>

#include "platform/shell.h"

class FakeShell : public Shell {
 public:
  void OpenDocument(const WString& path) override { opened_.push_back(path); }
  void DebugOutput(const WString& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    debug_.push_back(text);
  }
  const std::vector<WString>& Opened() const { return opened_; }
  std::vector<WString> DebugLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return debug_;
  }

 private:
  std::mutex mutex_;
  std::vector<WString> opened_;
  std::vector<WString> debug_;
};
