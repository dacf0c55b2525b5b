/*
 * Answers UI Automation's questions about one node of the page. Identity, role and the gone mark
 * live in the fragment, while names, states, bounds and numbers are fetched through the root's
 * link at each call, so nothing stale is reported. Most calls follow one pattern: reject a null
 * result pointer, clear the result, check that the node still exists, then fill it in. Each
 * fragment holds a reference on its root, which keeps the link reachable for as long as a reader
 * holds the fragment.
 */
#include "platform/win32/uia_fragment.h"

#include <string>

#include "platform/win32/uia_root.h"
#include "platform/win32/uia_values.h"
#include "platform/win32/wide.h"

// The count starts at 1, so the creator owns the first reference and has to release it.
UiaFragment::UiaFragment(UiaRoot& root, const AccessibleNode& node)
    : root_(root), id_(node.id), role_(node.role), told_(node) {
  root_.AddRef();
}

UiaFragment::~UiaFragment() { root_.Release(); }

// The gone mark is tested first, so a marked fragment no longer asks the link. Otherwise the node
// is looked up by id, and a failed lookup means the same to callers as the mark.
bool UiaFragment::Current(AccessibleNode& node) { return !gone_ && root_.Link().Find(id_, node); }

HRESULT UiaFragment::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Several bases each carry an IUnknown, so a plain request for it has to go through one fixed
  // base: COM compares these pointers to tell whether two interfaces belong to one object. The
  // pattern interfaces are offered only for the matching role.
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple))
    *object = static_cast<IRawElementProviderSimple*>(this);
  else if (iid == __uuidof(IRawElementProviderFragment))
    *object = static_cast<IRawElementProviderFragment*>(this);
  else if (iid == __uuidof(IInvokeProvider) && role_ == AccessibleRole::kButton)
    *object = static_cast<IInvokeProvider*>(this);
  else if (iid == __uuidof(IRangeValueProvider) && role_ == AccessibleRole::kProgressBar)
    *object = static_cast<IRangeValueProvider*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG UiaFragment::AddRef() { return ++references_; }

ULONG UiaFragment::Release() {
  // The count is kept in a local because the members no longer exist after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT UiaFragment::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  // Free-threaded: calls from any thread are carried to the window's thread by the link.
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

// Decides by the role fixed at construction, without asking the link. A pattern the role lacks is
// no error: the answer is S_OK with a null provider.
HRESULT UiaFragment::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
  if (provider == nullptr) return E_POINTER;
  *provider = nullptr;
  if (gone_) return kUiaElementNotAvailable;
  if (pattern == UIA_InvokePatternId && role_ == AccessibleRole::kButton)
    *provider = static_cast<IInvokeProvider*>(this);
  else if (pattern == UIA_RangeValuePatternId && role_ == AccessibleRole::kProgressBar)
    *provider = static_cast<IRangeValueProvider*>(this);
  // All interfaces share one count, so a single AddRef covers whichever pointer was chosen.
  if (*provider != nullptr) AddRef();
  return S_OK;
}

HRESULT UiaFragment::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  // Starts as VT_EMPTY, and a property not handled below stays that way with S_OK, which tells UI
  // Automation that the provider has no value for it. An empty description or a level asked of a
  // non-heading ends the same way.
  VariantInit(value);
  AccessibleNode node;
  if (!Current(node)) return kUiaElementNotAvailable;
  switch (property) {
    case UIA_ControlTypePropertyId: SetInt(value, ControlTypeOf(node.role)); break;
    case UIA_NamePropertyId: SetString(value, ToWide(node.name).c_str()); break;
    // What the control shows besides its purpose: the full description for
    // today's readers, the help text for readers that know only it.
    case UIA_FullDescriptionPropertyId:
    case UIA_HelpTextPropertyId:
      if (!node.description.empty()) SetString(value, ToWide(node.description).c_str());
      break;
    case UIA_HeadingLevelPropertyId:
      if (node.role == AccessibleRole::kHeading) SetInt(value, HeadingLevelOf(node.level));
      break;
    // Nothing of a minimised window is on the screen.
    case UIA_IsOffscreenPropertyId: SetBool(value, root_.Link().Minimized()); break;
    case UIA_IsEnabledPropertyId: SetBool(value, node.enabled); break;
    case UIA_IsKeyboardFocusablePropertyId: SetBool(value, node.focusable); break;
    case UIA_HasKeyboardFocusPropertyId: SetBool(value, node.focused); break;
    // Stable while the control is on the page, which is what scripts and readers key on.
    case UIA_AutomationIdPropertyId: SetString(value, std::to_wstring(node.id).c_str()); break;
    case UIA_IsInvokePatternAvailablePropertyId: SetBool(value, node.role == AccessibleRole::kButton); break;
    case UIA_IsRangeValuePatternAvailablePropertyId: SetBool(value, node.role == AccessibleRole::kProgressBar); break;
    default: break;
  }
  return S_OK;
}

HRESULT UiaFragment::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (host == nullptr) return E_POINTER;
  // Drawn inside the window: no window of its own to host it.
  *host = nullptr;
  return S_OK;
}

// Siblings follow the order of the described tree. With ids 4, 9, 5, a call on 9 stops at index 1:
// next is 5, previous is 4. Previous from 4 gives null with S_OK, and next from 5 gives the live
// region.
HRESULT UiaFragment::Navigate(NavigateDirection direction, IRawElementProviderFragment** next) {
  if (next == nullptr) return E_POINTER;
  *next = nullptr;
  if (gone_) return kUiaElementNotAvailable;
  AccessibleTree tree;
  if (!root_.Link().Describe(tree)) return kUiaElementNotAvailable;
  size_t index = 0;
  while (index < tree.size() && tree[index].id != id_) ++index;
  // The node can be missing from a fresh description before MarkGone has been called, so this is
  // answered like a gone node.
  if (index == tree.size()) return kUiaElementNotAvailable;
  const AccessibleNode* neighbour = nullptr;
  switch (direction) {
    case NavigateDirection_Parent:
      // The caller receives a reference of its own and releases it later.
      root_.AddRef();
      *next = static_cast<IRawElementProviderFragment*>(&root_);
      return S_OK;
    case NavigateDirection_NextSibling:
      if (index + 1 < tree.size()) {
        neighbour = &tree[index + 1];
        break;
      }
      // After the last node: the live region, where the window keeps one.
      *next = root_.LiveRegion();
      return S_OK;
    case NavigateDirection_PreviousSibling:
      if (index > 0) neighbour = &tree[index - 1];
      break;
    default: break;  // no children
  }
  if (neighbour == nullptr) return S_OK;
  // No AddRef follows here, unlike the parent case: the pointer is passed on as it comes, so
  // FragmentFor has to return it with a reference for the caller.
  UiaFragment* fragment = root_.FragmentFor(*neighbour);
  if (fragment == nullptr) return kUiaElementNotAvailable;
  *next = static_cast<IRawElementProviderFragment*>(fragment);
  return S_OK;
}

HRESULT UiaFragment::GetRuntimeId(SAFEARRAY** id) {
  if (id == nullptr) return E_POINTER;
  *id = nullptr;
  if (gone_) return kUiaElementNotAvailable;
  *id = RuntimeIdOf(id_);
  return *id != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT UiaFragment::get_BoundingRectangle(UiaRect* bounds) {
  if (bounds == nullptr) return E_POINTER;
  *bounds = UiaRect{};
  AccessibleNode node;
  // The rectangle is already zeroed, so a failed call leaves no old bounds behind.
  if (!Current(node)) return kUiaElementNotAvailable;
  *bounds = ToUiaRect(root_.Link().ToScreen(node.bounds));
  return S_OK;
}

HRESULT UiaFragment::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (roots == nullptr) return E_POINTER;
  *roots = nullptr;
  return S_OK;
}

// Disabled is reported before not focusable, so a disabled control gives the first error even if
// both apply. The link can still refuse after these checks, which is answered as not available.
HRESULT UiaFragment::SetFocus() {
  AccessibleNode node;
  if (!Current(node)) return kUiaElementNotAvailable;
  if (!node.enabled) return kUiaElementNotEnabled;
  if (!node.focusable) return kUiaNotSupported;
  return root_.Link().Focus(id_) ? S_OK : kUiaElementNotAvailable;
}

HRESULT UiaFragment::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (root == nullptr) return E_POINTER;
  *root = nullptr;
  if (gone_) return kUiaElementNotAvailable;
  root_.AddRef();
  *root = &root_;
  return S_OK;
}

HRESULT UiaFragment::Invoke() {
  AccessibleNode node;
  if (!Current(node)) return kUiaElementNotAvailable;
  if (!node.enabled) return kUiaElementNotEnabled;
  // S_OK says only that the press was passed to the link; nothing about its outcome is returned.
  root_.Link().Invoke(id_);
  return S_OK;
}

HRESULT UiaFragment::SetValue(double /*value*/) {
  // The progress is the update's to tell, never the reader's to set.
  return gone_ ? kUiaElementNotAvailable : kUiaInvalidOperation;
}

// The member pointer picks which int of the fresh node to read, so value, minimum and maximum
// share the same checks. The int widens to double exactly.
HRESULT UiaFragment::RangeNumber(double* result, int AccessibleNode::*field) {
  if (result == nullptr) return E_POINTER;
  *result = 0;
  AccessibleNode node;
  if (!Current(node)) return kUiaElementNotAvailable;
  *result = node.*field;
  return S_OK;
}

HRESULT UiaFragment::get_Value(double* value) { return RangeNumber(value, &AccessibleNode::value); }

HRESULT UiaFragment::get_IsReadOnly(BOOL* readOnly) {
  if (readOnly == nullptr) return E_POINTER;
  *readOnly = TRUE;
  // TRUE is written even for a gone node; only the return code differs.
  return gone_ ? kUiaElementNotAvailable : S_OK;
}

HRESULT UiaFragment::get_Maximum(double* maximum) { return RangeNumber(maximum, &AccessibleNode::maximum); }

HRESULT UiaFragment::get_Minimum(double* minimum) { return RangeNumber(minimum, &AccessibleNode::minimum); }

HRESULT UiaFragment::get_LargeChange(double* change) {
  if (change == nullptr) return E_POINTER;
  // Read-only: there are no steps to take.
  *change = 0;
  return gone_ ? kUiaElementNotAvailable : S_OK;
}

// Shares the zero step and the gone check with the large change.
HRESULT UiaFragment::get_SmallChange(double* change) { return get_LargeChange(change); }
