// Every fake of the platform contract, owned together, handed out as one Platform.
#pragma once

#include <memory>

#include "platform/fake/clock.h"
#include "platform/fake/codepage.h"
#include "platform/fake/device_notices.h"
#include "platform/fake/files.h"
#include "platform/fake/hid.h"
#include "platform/fake/images.h"
#include "platform/fake/instance_lock.h"
#include "platform/fake/libraries.h"
#include "platform/fake/machine_hold.h"
#include "platform/fake/process.h"
#include "platform/fake/shell.h"
#include "platform/fake/text.h"
#include "platform/fake/window.h"
#include "platform/platform.h"

// Owns one set of fakes and binds them into a Platform, so a test can prepare and inspect the
// fakes while the program works through the contract. Two instances given the same registry
// compete for the same lock names, as two processes would; by default each gets a registry of its
// own.
struct FakePlatform {
  explicit FakePlatform(std::shared_ptr<FakeLockRegistry> locks = std::make_shared<FakeLockRegistry>())
      : lockRegistry(locks), instanceLock(locks) {}

  FakeWindowHost window;
  FakeClock clock;
  FakeFiles files;
  FakeCodepage codepage;
  std::shared_ptr<FakeLockRegistry> lockRegistry;
  FakeInstanceLock instanceLock;
  FakeLibraryLoader libraries;
  FakeHid hid;
  FakeProcessRunner processes;
  FakeTextRenderer text;
  FakeImageDecoder images;
  FakeShell shell;
  FakeDeviceNotices deviceNotices;
  FakeMachineHold machineHold;

  // Stays last, since members are initialised in declaration order and the fakes must exist before
  // they are bound here.
  Platform platform{window,    clock, files,  codepage, instanceLock,  libraries,  hid,
                    processes, text,  images, shell,    deviceNotices, machineHold};
};
