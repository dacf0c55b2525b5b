// The window's UI Automation element: the root of a fragment whose children are
// the nodes the core describes. The system's own provider for the window (its
// position and state) stays the host; this root adds the name readers use, the
// children, the focus and the hit test. One fragment object is kept per node id
// while the node is on the page, so that events and navigation hand out the same
// objects. The core's changes are gathered and told to readers in one go, from
// one description, once the window's thread is idle again.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/uia_api.h"
#include "platform/win32/uia_events.h"
#include "platform/win32/uia_window_link.h"

class UiaFragment;
class UiaLiveRegion;

UIA_COM_CLASSES_BEGIN
class UiaRoot final : public IRawElementProviderSimple,
                      public IRawElementProviderFragment,
                      public IRawElementProviderFragmentRoot {
 public:
  // `name`: the window's name for readers so far; empty for its caption.
  UiaRoot(std::shared_ptr<UiaWindowLink> link, UiaEventSink& events, const WString& name);

  UiaWindowLink& Link() { return *link_; }
  // The fragment that stands for the node, created on first use, with a reference
  // for the caller; null once disconnected.
  UiaFragment* FragmentFor(const AccessibleNode& node);
  // The live region, with a reference for the caller, where the window keeps one.
  IRawElementProviderFragment* LiveRegion();

  // On the window's thread: what the core changed, what readers should speak and
  // the window's new name; told to readers by TellChanges.
  void Notify(AccessibleChange change, int id);
  void Announce(const WString& text);
  void SetName(const WString& name);
  // On the window's thread, for the link's posted message.
  void TellChanges();
  // On the window's thread, as the window goes: every provider answers
  // "not available" from now on and UI Automation lets go of them.
  void Disconnect();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;
  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** next) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* bounds) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override;
  // IRawElementProviderFragmentRoot
  HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** found) override;
  HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** focused) override;

 private:
  ~UiaRoot();
  // The name readers know the window by: the one the core gave, else the caption.
  std::wstring Name();
  // Has TellChanges run once the window's thread is idle.
  void Schedule();
  // Lets go of the fragments whose nodes left the page.
  void DropGone(const AccessibleTree& tree);
  // Tells of each node's changed name, description, state and value.
  void TellNodeChanges(const AccessibleTree& tree, const std::vector<int>& valuesChanged);
  void Speak(const std::vector<std::wstring>& texts);
  HRESULT Answer(const AccessibleNode* node, IRawElementProviderFragment** result);

  std::atomic<ULONG> references_{1};
  std::shared_ptr<UiaWindowLink> link_;
  UiaEventSink& events_;
  std::atomic<bool> gone_{false};
  std::mutex mutex_;
  bool disconnected_ = false;
  std::map<int, UiaFragment*> fragments_;
  std::wstring name_;
  // Owned; holds a reference to the root until Disconnect.
  UiaLiveRegion* liveRegion_;

  // What waits to be told; the window's thread only.
  bool scheduled_ = false;
  bool structureChanged_ = false;
  bool focusMoved_ = false;
  int focusId_ = 0;
  std::vector<int> valuesChanged_;
  std::vector<std::wstring> announcements_;
  bool nameChanged_ = false;
  std::wstring nameBefore_;
};
UIA_COM_CLASSES_END

// The node with that id, or null.
const AccessibleNode* FindNode(const AccessibleTree& tree, int id);
