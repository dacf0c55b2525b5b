// The burner's error stream: a temporary file, not a pipe, so that it never
// fills up and stays writable when this program ends first; a burner left
// running is never broken.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/process_runner.h"

class ErrorStreamFile {
 public:
  ErrorStreamFile();
  ~ErrorStreamFile();
  ErrorStreamFile(const ErrorStreamFile&) = delete;
  ErrorStreamFile& operator=(const ErrorStreamFile&) = delete;

  bool Usable() const { return write_ != INVALID_HANDLE_VALUE && read_ != INVALID_HANDLE_VALUE; }
  // The inheritable handle the burner writes through.
  HANDLE WriteHandle() const { return write_; }
  // Hands on what was written since the last call. What has been handed on is
  // given back to the file system, where it can be (a sparse file on NTFS), so
  // a burner that writes without end does not fill the system drive.
  void Drain(const ProcessRunner::OutputSink& output);

 private:
  HANDLE write_ = INVALID_HANDLE_VALUE;
  HANDLE read_ = INVALID_HANDLE_VALUE;
  uint64_t readBytes_ = 0;
  uint64_t released_ = 0;
};
