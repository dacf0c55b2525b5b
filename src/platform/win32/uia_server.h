// The window's side of UI Automation: answers the system's request for the
// window's provider and tells listening readers what the core changed and what
// it wants spoken. The providers and UI Automation's library come into being at
// the first request, so a start without a reader never loads the library; that
// first request then has the core tell the page (OnReaderArrived), which no
// reader heard before.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/win32/uia_events.h"
#include "platform/win32/uia_window_link.h"
#include "platform/window_host.h"

class UiaRoot;

class UiaServer {
 public:
  // Readers hear of changes through the events, which outlive the server.
  explicit UiaServer(UiaEventSink& events) : events_(events) {}
  UiaServer(const UiaServer&) = delete;
  UiaServer& operator=(const UiaServer&) = delete;
  ~UiaServer();

  // The window exists and the core describes it.
  void Attach(HWND window, WindowEvents& events);
  // The window goes: the providers disconnect, UI Automation forgets the window.
  void Detach();

  // WM_GETOBJECT: true when the request is UI Automation's, with the answer.
  bool AnswerGetObject(WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The providers' calls carried to the window's thread; true for those messages.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void Notify(AccessibleChange change, int id);
  void Announce(const WString& text);
  // Whether a reader has asked for the window's provider.
  bool Listening() const { return root_ != nullptr; }
  // The window's name for readers; empty for its caption.
  void SetName(const WString& name);

  // The window's provider, made at the first call; null before Attach.
  UiaRoot* Root();

 private:
  UiaEventSink& events_;
  WindowEvents* windowEvents_ = nullptr;
  std::shared_ptr<UiaWindowLink> link_;
  UiaRoot* root_ = nullptr;
  WString name_;
};
