// Threads: every call comes from the UI thread only.
#pragma once

#include "platform/wtext.h"

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens a document with the desktop's default application; quiet on any failure.
  virtual void OpenDocument(const WString& path) = 0;
  virtual void DebugOutput(const WString& text) = 0;
};
