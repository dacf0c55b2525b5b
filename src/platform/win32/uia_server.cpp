#include "platform/win32/uia_server.h"

#include "platform/win32/uia_root.h"

namespace {

// Posted at the first request, so that the reader's call returns before the page is told.
constexpr UINT kReaderArrivedMessage = WM_APP + 6;

}  // namespace

UiaServer::~UiaServer() { Detach(); }

void UiaServer::Attach(HWND window, WindowEvents& events) {
  Detach();
  windowEvents_ = &events;
  link_ = std::make_shared<UiaWindowLink>(window, events);
}

void UiaServer::Detach() {
  if (root_ != nullptr) {
    root_->Disconnect();
    // UI Automation drops what it still holds for the window.
    UiaReturnRawElementProvider(link_->Window(), 0, 0, nullptr);
    root_->Release();
    root_ = nullptr;
  }
  if (link_ != nullptr) link_->Disconnect();
  link_.reset();
  windowEvents_ = nullptr;
}

UiaRoot* UiaServer::Root() {
  if (root_ == nullptr && link_ != nullptr) {
    root_ = new UiaRoot(link_, events_, name_);
    PostMessageW(link_->Window(), kReaderArrivedMessage, 0, 0);
  }
  return root_;
}

bool UiaServer::AnswerGetObject(WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Only the low 32 bits are compared, however lParam was widened on 64-bit systems.
  if (static_cast<LONG>(lParam) != kUiaRootObjectId || link_ == nullptr) return false;
  result = UiaReturnRawElementProvider(link_->Window(), wParam, lParam, Root());
  return true;
}

bool UiaServer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == kReaderArrivedMessage) {
    result = 0;
    if (windowEvents_ != nullptr) windowEvents_->OnReaderArrived();
    return true;
  }
  if (message == UiaWindowLink::kEventsMessage) {
    result = 0;
    if (root_ != nullptr) root_->TellChanges();
    return true;
  }
  return link_ != nullptr && link_->HandleMessage(message, wParam, lParam, result);
}

// Without a root no reader has asked, so none listens to this window.
void UiaServer::Notify(AccessibleChange change, int id) {
  if (root_ != nullptr) root_->Notify(change, id);
}

void UiaServer::Announce(const WString& text) {
  if (root_ != nullptr) root_->Announce(text);
}

void UiaServer::SetName(const WString& name) {
  // Kept here too, so that a root made later starts with it.
  name_ = name;
  if (root_ != nullptr) root_->SetName(name);
}
