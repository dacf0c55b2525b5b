#pragma once

#include "platform/shell.h"

class LinuxShell : public Shell {
 public:
  void OpenDocument(const WString& path) override;
  void DebugOutput(const WString& text) override;
};
