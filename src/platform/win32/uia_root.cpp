/*
 * Collects what the core says has changed, tells it to screen readers in one burst, and answers UI
 * Automation's questions about the window. Notify, Announce and SetName only record a change and
 * post one message. TellChanges later takes the records, fetches a single description from the
 * link, drops the fragments of vanished nodes and raises events from the differences. Navigation,
 * hit tests and focus queries fetch a description of their own but take fragments from the same
 * map. As they may run on other threads, mutex_ guards that map, the name and disconnected_, and
 * it is let go before events are raised or providers are disconnected.
 */
#include "platform/win32/uia_root.h"

#include <cmath>
#include <utility>

#include "platform/win32/uia_fragment.h"
#include "platform/win32/uia_live_region.h"
#include "platform/win32/uia_values.h"
#include "platform/win32/wide.h"

namespace {

// A property's value before and after a change, as readers are told it.
class ValuePair {
 public:
  // Both start as VT_EMPTY, so the destructor can clear them even when one was never given a
  // value.
  ValuePair() {
    VariantInit(&before);
    VariantInit(&now);
  }
  // A copy would share the string pointers, and two destructors would free the same string.
  ValuePair(const ValuePair&) = delete;
  ValuePair& operator=(const ValuePair&) = delete;
  ~ValuePair() {
    VariantClear(&before);
    VariantClear(&now);
  }
  VARIANT before;
  VARIANT now;
};

void TellText(UiaEventSink& events, IRawElementProviderSimple* element, PROPERTYID property, const std::wstring& before,
              const std::wstring& now) {
  if (before == now) return;
  ValuePair pair;
  // The strings allocated here belong to the pair, which frees them once the event call has
  // returned.
  SetString(&pair.before, before.c_str());
  SetString(&pair.now, now.c_str());
  events.PropertyChanged(element, property, pair.before, pair.now);
}

void TellFlag(UiaEventSink& events, IRawElementProviderSimple* element, PROPERTYID property, bool before, bool now) {
  if (before == now) return;
  ValuePair pair;
  SetBool(&pair.before, before);
  SetBool(&pair.now, now);
  events.PropertyChanged(element, property, pair.before, pair.now);
}

// `before` is left empty when the reader was never told a value.
void TellValue(UiaEventSink& events, IRawElementProviderSimple* element, const int* before, int now) {
  ValuePair pair;
  if (before != nullptr) {
    // UI Automation defines the range value as a double, so an int of 40 goes out as 40.0.
    pair.before.vt = VT_R8;
    pair.before.dblVal = *before;
  }
  pair.now.vt = VT_R8;
  pair.now.dblVal = now;
  events.PropertyChanged(element, UIA_RangeValueValuePropertyId, pair.before, pair.now);
}

}  // namespace

// Returns a pointer into the tree passed in, good only while that tree lives and is not altered.
const AccessibleNode* FindNode(const AccessibleTree& tree, int id) {
  for (const AccessibleNode& node : tree)
    if (node.id == id) return &node;
  return nullptr;
}

// references_ is initialised before liveRegion_, so the count already stands at 1 when the live
// region is handed the root.
UiaRoot::UiaRoot(std::shared_ptr<UiaWindowLink> link, UiaEventSink& events, const WString& name)
    : link_(std::move(link)), events_(events), name_(ToWide(name)), liveRegion_(new UiaLiveRegion(*this)) {}

UiaRoot::~UiaRoot() = default;

// Finds or makes the fragment under one lock, so two threads asking for the same id get the same
// object. The map keeps a reference of its own until DropGone or Disconnect gives it back; the
// AddRef is the caller's.
UiaFragment* UiaRoot::FragmentFor(const AccessibleNode& node) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Disconnect has emptied the map for good by then; a fragment added afterwards would never be
  // disconnected or released.
  if (disconnected_) return nullptr;
  // An id not seen before is inserted with a null pointer, which the next line fills.
  UiaFragment*& fragment = fragments_[node.id];
  if (fragment == nullptr) fragment = new UiaFragment(*this, node);
  fragment->AddRef();
  return fragment;
}

IRawElementProviderFragment* UiaRoot::LiveRegion() {
  // Where notifications can be raised, Speak uses them, and the live region stays out of the tree.
  if (events_.CanNotify()) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  if (disconnected_) return nullptr;
  liveRegion_->AddRef();
  return liveRegion_;
}

std::wstring UiaRoot::Name() {
  {
    // The lock ends with this block because GetWindowTextW, called from another thread, sends a
    // message to the window's thread and waits; that thread may itself be waiting for mutex_.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!name_.empty()) return name_;
  }
  // Not every host names the window (Wine's does not), so the caption is given here too.
  wchar_t caption[256] = {};
  // A caption longer than 255 characters is cut; if the call fails, the zeroed buffer gives an
  // empty name.
  GetWindowTextW(link_->Window(), caption, 256);
  return caption;
}

void UiaRoot::Schedule() {
  // Done even when a message is already on its way: a reader may have had the description renewed
  // since the last change.
  link_->MarkOutOfDate();
  if (scheduled_) return;
  // If posting fails the flag stays false, so the next change tries again.
  scheduled_ = PostMessageW(link_->Window(), UiaWindowLink::kEventsMessage, 0, 0) != FALSE;
}

void UiaRoot::Notify(AccessibleChange change, int id) {
  switch (change) {
    case AccessibleChange::kStructure: structureChanged_ = true; break;
    case AccessibleChange::kFocus:
      // Only the last move counts: focus going to 3 and then 7 within one burst is told as 7
      // alone.
      focusMoved_ = true;
      focusId_ = id;
      break;
    case AccessibleChange::kValue: valuesChanged_.push_back(id); break;
  }
  Schedule();
}

void UiaRoot::Announce(const WString& text) {
  if (text.empty()) return;
  announcements_.push_back(ToWide(text));
  Schedule();
}

void UiaRoot::SetName(const WString& name) {
  // Only the first change of a burst saves the old name, so going from A to B to C is told once,
  // as A to C. Name() locks mutex_ itself, which is not recursive, so it must be called before the
  // block below.
  if (!nameChanged_) nameBefore_ = Name();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    name_ = ToWide(name);
  }
  nameChanged_ = true;
  Schedule();
}

void UiaRoot::TellChanges() {
  // Cleared before any event goes out, so a change made while readers are being told posts a
  // message of its own.
  scheduled_ = false;
  // Each record is emptied as it is read; whatever arrives during the calls below waits for the
  // next round instead of being lost or told twice.
  const bool structureChanged = std::exchange(structureChanged_, false);
  const bool focusMoved = std::exchange(focusMoved_, false);
  const std::vector<int> valuesChanged = std::exchange(valuesChanged_, {});
  const std::vector<std::wstring> announcements = std::exchange(announcements_, {});
  const bool nameChanged = std::exchange(nameChanged_, false);
  AccessibleTree tree;
  // Fails once the window is disconnected; the records taken above are then dropped.
  if (!link_->Describe(tree)) return;
  DropGone(tree);
  if (structureChanged) events_.ChildrenInvalidated(this);
  // Compares the saved name with the present one, so a name that was changed and set back raises
  // nothing.
  if (nameChanged) TellText(events_, this, UIA_NamePropertyId, nameBefore_, Name());
  TellNodeChanges(tree, valuesChanged);
  if (focusMoved) {
    const AccessibleNode* node = FindNode(tree, focusId_);
    if (node == nullptr) {
      // No control holds the focus: the window itself does.
      events_.FocusChanged(this);
    } else if (UiaFragment* fragment = FragmentFor(*node)) {
      // FragmentFor added a reference for this call, given back right after the event.
      events_.FocusChanged(fragment);
      fragment->Release();
    }
  }
  // Last, so that readers speak the texts after the control the focus moved to.
  if (!announcements.empty()) Speak(announcements);
}

// Works in two passes. The first tells the values of nodes that have no fragment yet, creating one
// for each; the second compares every fragment's last told node with the new description. An id
// listed twice is told once by the first pass, as its fragment exists the second time.
void UiaRoot::TellNodeChanges(const AccessibleTree& tree, const std::vector<int>& valuesChanged) {
  // A value is told even before any reader looked at its node: the first
  // progress is spoken as the later ones are.
  for (int id : valuesChanged) {
    const AccessibleNode* node = FindNode(tree, id);
    if (node == nullptr) continue;
    bool known = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      known = fragments_.count(id) != 0;
    }
    // The second pass compares nodes that already have a fragment, with their old value at hand.
    if (known) continue;
    if (UiaFragment* fragment = FragmentFor(*node)) {
      TellValue(events_, fragment, nullptr, node->value);
      fragment->Release();
    }
  }
  std::vector<UiaFragment*> fragments;
  {
    // The fragments are copied out with a reference each. Events are then raised without the lock,
    // so a call coming back into FragmentFor can take it, and a change to the map cannot upset the
    // loop.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : fragments_) {
      entry.second->AddRef();
      fragments.push_back(entry.second);
    }
  }
  for (UiaFragment* fragment : fragments) {
    // Another thread may have added a fragment for a node this tree lacks; it is not compared, but
    // its reference is still given back.
    const AccessibleNode* node = FindNode(tree, fragment->Id());
    if (node != nullptr) {
      const AccessibleNode& told = fragment->Told();
      TellText(events_, fragment, UIA_NamePropertyId, ToWide(told.name), ToWide(node->name));
      // The one description is exposed as two properties, so a change of it raises two events.
      TellText(events_, fragment, UIA_FullDescriptionPropertyId, ToWide(told.description), ToWide(node->description));
      TellText(events_, fragment, UIA_HelpTextPropertyId, ToWide(told.description), ToWide(node->description));
      TellFlag(events_, fragment, UIA_IsEnabledPropertyId, told.enabled, node->enabled);
      TellFlag(events_, fragment, UIA_IsKeyboardFocusablePropertyId, told.focusable, node->focusable);
      if (node->role == AccessibleRole::kProgressBar && told.value != node->value)
        TellValue(events_, fragment, &told.value, node->value);
      // Comes after the comparisons and becomes the base of the next round; without it the same
      // difference would be told again.
      fragment->SetTold(*node);
    }
    fragment->Release();
  }
}

void UiaRoot::Speak(const std::vector<std::wstring>& texts) {
  if (events_.CanNotify()) {
    for (const std::wstring& text : texts) events_.Notification(this, text.c_str());
    return;
  }
  // Readers read the live region's name when they handle the change, after the
  // burst: one change that holds every text of it.
  std::wstring joined;
  // "Saved" and "Ready" become "Saved Ready", with no space before the first.
  for (const std::wstring& text : texts) joined += (joined.empty() ? L"" : L" ") + text;
  liveRegion_->SetText(joined);
  events_.LiveRegionChanged(liveRegion_);
}

// Moves the vanished fragments out of the map under the lock, then disconnects them without it, so
// calls that come back into the root meanwhile do not block on mutex_.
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
      // Erasing invalidates the iterator, so the loop goes on from the one returned. The map's
      // reference now belongs to the gone list.
      it = fragments_.erase(it);
    }
  }
  for (UiaFragment* fragment : gone) {
    UiaDisconnectProvider(fragment);
    // Must come before Release, which may destroy the fragment.
    fragment->MarkGone();
    fragment->Release();
  }
}

// The caller needs a reference of its own to the root, as UiaServer::Detach has, because the live
// region's goes at the end.
void UiaRoot::Disconnect() {
  std::map<int, UiaFragment*> fragments;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second call would release the live region twice.
    if (disconnected_) return;
    disconnected_ = true;
    // Under the same lock as the flag, so FragmentFor cannot slip a new fragment in between.
    fragments.swap(fragments_);
  }
  link_->Disconnect();
  for (auto& entry : fragments) {
    UiaDisconnectProvider(entry.second);
    entry.second->MarkGone();
    entry.second->Release();
  }
  // liveRegion_ must not be used after this method: LiveRegion checks disconnected_ first, and a
  // later TellChanges stops when Describe fails.
  UiaDisconnectProvider(liveRegion_);
  liveRegion_->MarkGone();
  UiaDisconnectProvider(this);
  gone_ = true;
  // The live region's reference to the root goes with it.
  liveRegion_->Release();
}

HRESULT UiaRoot::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // COM tells objects apart by their IUnknown pointer, so it must come from the same base each
  // time; a plain cast would be ambiguous among the three bases.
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
  // The count is kept in a local because the member is gone after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT UiaRoot::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  // Free-threaded: calls from any thread are answered from the link's description.
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

// A null provider with S_OK says that the window supports no such pattern.
HRESULT UiaRoot::GetPatternProvider(PATTERNID /*pattern*/, IUnknown** provider) {
  if (provider == nullptr) return E_POINTER;
  *provider = nullptr;
  return gone_ || !link_->Connected() ? kUiaElementNotAvailable : S_OK;
}

HRESULT UiaRoot::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  if (gone_ || !link_->Connected()) return kUiaElementNotAvailable;
  // The host, the system's provider for the window, answers the rest.
  if (property == UIA_NamePropertyId) SetString(value, Name().c_str());
  return S_OK;
}

HRESULT UiaRoot::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (host == nullptr) return E_POINTER;
  *host = nullptr;
  if (gone_ || !link_->Connected()) return kUiaElementNotAvailable;
  return UiaHostProviderFromHwnd(link_->Window(), host);
}

// A null node leaves the caller's result as it was, already set to null, and still succeeds.
// Otherwise the reference FragmentFor added passes to the caller.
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
  if (gone_) return kUiaElementNotAvailable;
  if (direction != NavigateDirection_FirstChild && direction != NavigateDirection_LastChild) {
    // The window's parent and siblings are the host's to tell.
    return link_->Connected() ? S_OK : kUiaElementNotAvailable;
  }
  AccessibleTree tree;
  if (!link_->Describe(tree)) return kUiaElementNotAvailable;
  // The children are the nodes in order, then the live region if there is one. With nodes A and B
  // the first child is A and the last is the live region, or B without one; with no nodes the live
  // region is both.
  if (direction == NavigateDirection_LastChild || tree.empty()) {
    *next = LiveRegion();
    if (*next != nullptr) return S_OK;
  }
  if (tree.empty()) return S_OK;
  return Answer(direction == NavigateDirection_FirstChild ? &tree.front() : &tree.back(), next);
}

HRESULT UiaRoot::GetRuntimeId(SAFEARRAY** id) {
  if (id == nullptr) return E_POINTER;
  // The host's: the window's own.
  *id = nullptr;
  return gone_ ? kUiaElementNotAvailable : S_OK;
}

HRESULT UiaRoot::get_BoundingRectangle(UiaRect* bounds) {
  if (bounds == nullptr) return E_POINTER;
  // The host's: the window's own.
  *bounds = UiaRect{};
  return gone_ ? kUiaElementNotAvailable : S_OK;
}

HRESULT UiaRoot::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (roots == nullptr) return E_POINTER;
  *roots = nullptr;
  return gone_ ? kUiaElementNotAvailable : S_OK;
}

HRESULT UiaRoot::SetFocus() {
  // UI Automation focuses the window itself.
  return gone_ ? kUiaElementNotAvailable : S_OK;
}

HRESULT UiaRoot::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (root == nullptr) return E_POINTER;
  *root = nullptr;
  if (gone_) return kUiaElementNotAvailable;
  AddRef();
  *root = this;
  return S_OK;
}

HRESULT UiaRoot::ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** found) {
  if (found == nullptr) return E_POINTER;
  *found = nullptr;
  AccessibleTree tree;
  if (gone_ || !link_->Describe(tree)) return kUiaElementNotAvailable;
  // Floor rather than a bare cast, which rounds towards zero: on a monitor left of the primary
  // one, -0.5 belongs to pixel -1, not 0.
  const Point point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
  // The first node in tree order that contains the point wins; when none does, the result stays
  // null with S_OK.
  for (const AccessibleNode& node : tree)
    if (link_->ToScreen(node.bounds).Contains(point)) return Answer(&node, found);
  return S_OK;
}

HRESULT UiaRoot::GetFocus(IRawElementProviderFragment** focused) {
  if (focused == nullptr) return E_POINTER;
  *focused = nullptr;
  AccessibleTree tree;
  if (gone_ || !link_->Describe(tree)) return kUiaElementNotAvailable;
  for (const AccessibleNode& node : tree)
    if (node.focused) return Answer(&node, focused);
  return S_OK;
}
