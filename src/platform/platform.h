// Everything the core reaches the operating system through, handed to it once at start-up.
#pragma once

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/device_notices.h"
#include "platform/files.h"
#include "platform/hid.h"
#include "platform/image_decoder.h"
#include "platform/instance_lock.h"
#include "platform/library_loader.h"
#include "platform/machine_hold.h"
#include "platform/process_runner.h"
#include "platform/shell.h"
#include "platform/text_renderer.h"
#include "platform/window_host.h"

// Holds references only, so it owns none of the services and each must outlive it. A reference
// cannot be left out or reseated: every member has to be bound at initialization, in this order,
// and the struct cannot be assigned afterwards.
struct Platform {
  WindowHost& window;
  Clock& clock;
  Files& files;
  Codepage& codepage;
  InstanceLock& instanceLock;
  LibraryLoader& libraries;
  Hid& hid;
  ProcessRunner& processes;
  TextRenderer& text;
  ImageDecoder& images;
  Shell& shell;
  DeviceNotices& deviceNotices;
  MachineHold& machineHold;
};
