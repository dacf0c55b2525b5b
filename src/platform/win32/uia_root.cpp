#include "platform/win32/uia_root.h"

#include <cmath>
#include <vector>

#include "platform/win32/uia_fragment.h"
#include "platform/win32/uia_values.h"

const AccessibleNode* FindNode(const AccessibleTree& tree, int id) {
  for (const AccessibleNode& node : tree)
    if (node.id == id) return &node;
  return nullptr;
}

UiaRoot::UiaRoot(std::shared_ptr<UiaWindowLink> link, UiaEventSink& events) : link_(std::move(link)), events_(events) {}

UiaRoot::~UiaRoot() = default;

UiaFragment* UiaRoot::FragmentFor(const AccessibleNode& node) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (disconnected_) return nullptr;
  UiaFragment*& fragment = fragments_[node.id];
  if (fragment == nullptr) fragment = new UiaFragment(*this, node);
  fragment->AddRef();
  return fragment;
}

void UiaRoot::DropGone(const AccessibleTree& tree) {
  std::vector<UiaFragment*> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = fragments_.begin(); it != fragments_.end();) {
      if (FindNode(tree, it->first) != nullptr) {
        ++it;
        continue;
      }
      gone.push_back(it->second);
      it = fragments_.erase(it);
    }
  }
  for (UiaFragment* fragment : gone) {
    fragment->MarkGone();
    UiaDisconnectProvider(fragment);
    fragment->Release();
  }
}

void UiaRoot::Notify(AccessibleChange change, int id) {
  AccessibleTree tree;
  if (!link_->Describe(tree)) return;
  if (change == AccessibleChange::kStructure) {
    DropGone(tree);
    events_.ChildrenInvalidated(this);
    return;
  }
  const AccessibleNode* node = FindNode(tree, id);
  if (node == nullptr) {
    // No control holds the focus: the window itself does.
    if (change == AccessibleChange::kFocus) events_.FocusChanged(this);
    return;
  }
  UiaFragment* fragment = FragmentFor(*node);
  if (fragment == nullptr) return;
  if (change == AccessibleChange::kFocus) {
    events_.FocusChanged(fragment);
  } else {
    const int before = fragment->ExchangeValue(node->value);
    if (before != node->value) events_.RangeValueChanged(fragment, before, node->value);
  }
  fragment->Release();
}

void UiaRoot::Disconnect() {
  std::map<int, UiaFragment*> fragments;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (disconnected_) return;
    disconnected_ = true;
    fragments.swap(fragments_);
  }
  link_->Disconnect();
  for (auto& entry : fragments) {
    entry.second->MarkGone();
    UiaDisconnectProvider(entry.second);
    entry.second->Release();
  }
  UiaDisconnectProvider(this);
}

HRESULT UiaRoot::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple))
    *object = static_cast<IRawElementProviderSimple*>(this);
  else if (iid == __uuidof(IRawElementProviderFragment))
    *object = static_cast<IRawElementProviderFragment*>(this);
  else if (iid == __uuidof(IRawElementProviderFragmentRoot))
    *object = static_cast<IRawElementProviderFragmentRoot*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG UiaRoot::AddRef() { return ++references_; }

ULONG UiaRoot::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT UiaRoot::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  // Free-threaded: calls from any thread are carried to the window's thread by the link.
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

HRESULT UiaRoot::GetPatternProvider(PATTERNID /*pattern*/, IUnknown** provider) {
  if (provider == nullptr) return E_POINTER;
  *provider = nullptr;
  return link_->Connected() ? S_OK : kUiaElementNotAvailable;
}

HRESULT UiaRoot::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  if (!link_->Connected()) return kUiaElementNotAvailable;
  // The host, the system's provider for the window, answers the rest; not every
  // host names the window (Wine's does not), so the caption is given here too.
  if (property == UIA_NamePropertyId) {
    wchar_t caption[256] = {};
    GetWindowTextW(link_->Window(), caption, 256);
    SetString(value, caption);
  }
  return S_OK;
}

HRESULT UiaRoot::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (host == nullptr) return E_POINTER;
  *host = nullptr;
  if (!link_->Connected()) return kUiaElementNotAvailable;
  return UiaHostProviderFromHwnd(link_->Window(), host);
}

HRESULT UiaRoot::Answer(const AccessibleNode* node, IRawElementProviderFragment** result) {
  if (node == nullptr) return S_OK;
  UiaFragment* fragment = FragmentFor(*node);
  if (fragment == nullptr) return kUiaElementNotAvailable;
  *result = fragment;
  return S_OK;
}

HRESULT UiaRoot::Navigate(NavigateDirection direction, IRawElementProviderFragment** next) {
  if (next == nullptr) return E_POINTER;
  *next = nullptr;
  if (direction != NavigateDirection_FirstChild && direction != NavigateDirection_LastChild) {
    // The window's parent and siblings are the host's to tell.
    return link_->Connected() ? S_OK : kUiaElementNotAvailable;
  }
  AccessibleTree tree;
  if (!link_->Describe(tree)) return kUiaElementNotAvailable;
  if (tree.empty()) return S_OK;
  return Answer(direction == NavigateDirection_FirstChild ? &tree.front() : &tree.back(), next);
}

HRESULT UiaRoot::GetRuntimeId(SAFEARRAY** id) {
  if (id == nullptr) return E_POINTER;
  // The host's: the window's own.
  *id = nullptr;
  return S_OK;
}

HRESULT UiaRoot::get_BoundingRectangle(UiaRect* bounds) {
  if (bounds == nullptr) return E_POINTER;
  // The host's: the window's own.
  *bounds = UiaRect{};
  return S_OK;
}

HRESULT UiaRoot::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (roots == nullptr) return E_POINTER;
  *roots = nullptr;
  return S_OK;
}

HRESULT UiaRoot::SetFocus() {
  // UI Automation focuses the window itself.
  return S_OK;
}

HRESULT UiaRoot::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (root == nullptr) return E_POINTER;
  AddRef();
  *root = this;
  return S_OK;
}

HRESULT UiaRoot::ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** found) {
  if (found == nullptr) return E_POINTER;
  *found = nullptr;
  AccessibleTree tree;
  if (!link_->Describe(tree)) return kUiaElementNotAvailable;
  const Point point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
  for (const AccessibleNode& node : tree)
    if (node.bounds.Contains(point)) return Answer(&node, found);
  return S_OK;
}

HRESULT UiaRoot::GetFocus(IRawElementProviderFragment** focused) {
  if (focused == nullptr) return E_POINTER;
  *focused = nullptr;
  AccessibleTree tree;
  if (!link_->Describe(tree)) return kUiaElementNotAvailable;
  for (const AccessibleNode& node : tree)
    if (node.focused) return Answer(&node, focused);
  return S_OK;
}
