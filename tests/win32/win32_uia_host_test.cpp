// The program's window and UI Automation: no reader, no library (start-up time);
// a reader's request is answered with the window's provider and, once, tells the
// core that a reader arrived; the core's changes reach the providers once a
// reader has asked.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/fake/quiet_window_events.h"
#include "platform/win32/uia_api.h"
#include "platform/win32/window.h"

namespace {

bool UiaLoaded() { return GetModuleHandleW(L"uiautomationcore.dll") != nullptr; }

// Tells the host of changes before any reader asks, then asks as a reader would.
class ReaderArrives : public QuietWindowEvents {
 public:
  explicit ReaderArrives(Win32WindowHost& host) : host_(host) {}
  bool loadedByChanges = true;
  LRESULT clientAnswer = -1;
  LRESULT readerAnswer = 0;
  bool loadedByReader = false;
  int described = 0;
  bool listeningBefore = true;
  bool listeningAfter = false;
  int arrivals = 0;
  int arrivalsDuringRequest = -1;

  AccessibleTree DescribeAccessible() override {
    ++described;
    AccessibleNode next;
    next.id = 3;
    next.role = AccessibleRole::kButton;
    next.name = u"Next";
    next.focusable = true;
    next.focused = true;
    return {next};
  }
  void OnInitDialog() override {
    host_.NotifyAccessible(AccessibleChange::kStructure, 0);
    host_.NotifyAccessible(AccessibleChange::kFocus, 3);
    loadedByChanges = UiaLoaded() || described > 0;
    listeningBefore = host_.ReadersListening();
    // An older accessibility client's request is not UI Automation's.
    clientAnswer = SendMessageW(host_.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    readerAnswer = SendMessageW(host_.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(kUiaRootObjectId));
    loadedByReader = UiaLoaded();
    listeningAfter = host_.ReadersListening();
    // The arrival comes after the reader's request has been answered.
    arrivalsDuringRequest = arrivals;
    SendMessageW(host_.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(kUiaRootObjectId));
    // Now a reader listens: the change is looked at once the window's thread is
    // idle, before the task posted after it ends the window.
    described = 0;
    host_.NotifyAccessible(AccessibleChange::kFocus, 3);
    host_.Post([this] { host_.EndModal(0); });
  }
  void OnReaderArrived() override { ++arrivals; }

 private:
  Win32WindowHost& host_;
};

TEST(Win32UiaHost, UiAutomationIsLoadedOnlyWhenAReaderAsks) {
  // CTest runs each test in a process of its own; in a run of several tests
  // another test may have loaded the library already.
  if (UiaLoaded()) GTEST_SKIP() << "UI Automation was loaded by an earlier test in this process";
  Win32WindowHost host(GetModuleHandleW(nullptr));
  ReaderArrives events(host);
  host.RunModal(events, 200, 100);
  EXPECT_FALSE(events.loadedByChanges) << "changes before any reader asked loaded UI Automation or asked the core";
  EXPECT_NE(events.readerAnswer, 0) << "the reader's request got no provider";
  EXPECT_TRUE(events.loadedByReader);
  EXPECT_GT(events.described, 0) << "a change after the reader asked was not looked at";
  EXPECT_FALSE(events.listeningBefore);
  EXPECT_TRUE(events.listeningAfter);
  EXPECT_EQ(events.arrivalsDuringRequest, 0);
  EXPECT_EQ(events.arrivals, 1) << "the first reader's arrival is told once, later requests tell nothing";
}

}  // namespace
