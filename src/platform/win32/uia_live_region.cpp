/*
 * Serves an invisible text element through which announcements reach screen readers. SetText
 * stores the words and GetPropertyValue returns them as the element's name, with a mutex between
 * the two. The element sits after the last node of the page under the same root, and holds a
 * reference on that root. Once marked gone, it refuses its name, position and neighbours.
 */
#include "platform/win32/uia_live_region.h"

#include "platform/win32/uia_fragment.h"
#include "platform/win32/uia_root.h"
#include "platform/win32/uia_values.h"

namespace {

// The runtime id's second part: the core's node ids are never 0.
constexpr int kLiveRegionRuntimeId = 0;

}  // namespace

// The reference on the root keeps root_ valid until the destructor gives it back.
UiaLiveRegion::UiaLiveRegion(UiaRoot& root) : root_(root) { root_.AddRef(); }

UiaLiveRegion::~UiaLiveRegion() { root_.Release(); }

// Only stores the text. Nothing here raises an event, so telling readers of the change is left to
// the caller.
void UiaLiveRegion::SetText(std::wstring text) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The parameter is a copy of the caller's string already, so moving it keeps the time under the
  // lock short.
  text_ = std::move(text);
}

HRESULT UiaLiveRegion::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple))
    *object = static_cast<IRawElementProviderSimple*>(this);
  else if (iid == __uuidof(IRawElementProviderFragment))
    *object = static_cast<IRawElementProviderFragment*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG UiaLiveRegion::AddRef() { return ++references_; }

ULONG UiaLiveRegion::Release() {
  const ULONG left = --references_;
  // The last release destroys the object, and with it the reference on the root.
  if (left == 0) delete this;
  return left;
}

HRESULT UiaLiveRegion::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

// Offers no pattern at all: a live element answers S_OK with null, meaning not supported.
HRESULT UiaLiveRegion::GetPatternProvider(PATTERNID /*pattern*/, IUnknown** provider) {
  if (provider == nullptr) return E_POINTER;
  *provider = nullptr;
  return gone_ ? kUiaElementNotAvailable : S_OK;
}

HRESULT UiaLiveRegion::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  if (gone_) return kUiaElementNotAvailable;
  switch (property) {
    case UIA_ControlTypePropertyId: SetInt(value, kUiaTextControlType); break;
    case UIA_NamePropertyId: {
      // Held across SetString, since a SetText on another thread could otherwise replace the
      // buffer that c_str() points to.
      std::lock_guard<std::mutex> lock(mutex_);
      SetString(value, text_.c_str());
      break;
    }
    case UIA_LiveSettingPropertyId: SetInt(value, kUiaLivePolite); break;
    case UIA_AutomationIdPropertyId: SetString(value, L"announcement"); break;
    // Heard, never seen: the page shows its texts itself.
    case UIA_IsOffscreenPropertyId: SetBool(value, true); break;
    case UIA_IsKeyboardFocusablePropertyId: SetBool(value, false); break;
    default: break;
  }
  return S_OK;
}

HRESULT UiaLiveRegion::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (host == nullptr) return E_POINTER;
  *host = nullptr;
  return S_OK;
}

// Mirrors the fragment's Navigate: the last node's next sibling is this element, so this element's
// previous sibling has to be the last node. Readers walking either way then see the same order.
HRESULT UiaLiveRegion::Navigate(NavigateDirection direction, IRawElementProviderFragment** next) {
  if (next == nullptr) return E_POINTER;
  *next = nullptr;
  if (gone_) return kUiaElementNotAvailable;
  switch (direction) {
    case NavigateDirection_Parent:
      root_.AddRef();
      *next = static_cast<IRawElementProviderFragment*>(&root_);
      return S_OK;
    case NavigateDirection_PreviousSibling: {
      AccessibleTree tree;
      if (!root_.Link().Describe(tree)) return kUiaElementNotAvailable;
      // On a page without nodes the live region is the only child, so there is no previous sibling
      // and that is no error.
      if (tree.empty()) return S_OK;
      // As in the fragment, the pointer goes out without an AddRef here and must already carry the
      // caller's reference.
      UiaFragment* last = root_.FragmentFor(tree.back());
      if (last == nullptr) return kUiaElementNotAvailable;
      *next = static_cast<IRawElementProviderFragment*>(last);
      return S_OK;
    }
    default: return S_OK;  // the last child, without children
  }
}

HRESULT UiaLiveRegion::GetRuntimeId(SAFEARRAY** id) {
  if (id == nullptr) return E_POINTER;
  *id = nullptr;
  if (gone_) return kUiaElementNotAvailable;
  *id = RuntimeIdOf(kLiveRegionRuntimeId);
  return *id != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT UiaLiveRegion::get_BoundingRectangle(UiaRect* bounds) {
  if (bounds == nullptr) return E_POINTER;
  *bounds = UiaRect{};
  // The rectangle stays empty even on success, which fits an element reported as off the screen.
  return gone_ ? kUiaElementNotAvailable : S_OK;
}

HRESULT UiaLiveRegion::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (roots == nullptr) return E_POINTER;
  *roots = nullptr;
  return S_OK;
}

// Focus is refused in both cases; the code only tells a gone element from one that never takes it.
HRESULT UiaLiveRegion::SetFocus() { return gone_ ? kUiaElementNotAvailable : kUiaNotSupported; }

HRESULT UiaLiveRegion::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (root == nullptr) return E_POINTER;
  *root = nullptr;
  if (gone_) return kUiaElementNotAvailable;
  // The root is handed out with a reference that belongs to the caller, separate from the one this
  // object holds.
  root_.AddRef();
  *root = &root_;
  return S_OK;
}
