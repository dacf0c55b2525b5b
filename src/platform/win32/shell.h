/*
 * Declares the Windows implementation of document opening and debug output.
 */
#pragma once

#include "platform/shell.h"

class Win32Shell : public Shell {
 public:
  void OpenDocument(const WString& path) override;
  void DebugOutput(const WString& text) override;
};
