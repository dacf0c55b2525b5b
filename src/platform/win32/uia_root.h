// The window's UI Automation element: the root of a fragment whose children are
// the nodes the core describes. The system's own provider for the window (its
// caption, position and state) stays the host; this root adds the children, the
// focus and the hit test. One fragment object is kept per node id while the node
// is on the page, so that events and navigation hand out the same objects.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/win32/uia_api.h"
#include "platform/win32/uia_events.h"
#include "platform/win32/uia_window_link.h"

class UiaFragment;

UIA_COM_CLASSES_BEGIN
class UiaRoot final : public IRawElementProviderSimple,
                      public IRawElementProviderFragment,
                      public IRawElementProviderFragmentRoot {
 public:
  UiaRoot(std::shared_ptr<UiaWindowLink> link, UiaEventSink& events);

  UiaWindowLink& Link() { return *link_; }
  // The fragment that stands for the node, created on first use, with a reference
  // for the caller; null once disconnected.
  UiaFragment* FragmentFor(const AccessibleNode& node);

  // On the window's thread: tells the listening readers what the core changed.
  void Notify(AccessibleChange change, int id);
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
  // Lets go of the fragments whose nodes left the page.
  void DropGone(const AccessibleTree& tree);
  HRESULT Answer(const AccessibleNode* node, IRawElementProviderFragment** result);

  std::atomic<ULONG> references_{1};
  std::shared_ptr<UiaWindowLink> link_;
  UiaEventSink& events_;
  std::mutex mutex_;
  bool disconnected_ = false;
  std::map<int, UiaFragment*> fragments_;
};
UIA_COM_CLASSES_END

// The node with that id, or null.
const AccessibleNode* FindNode(const AccessibleTree& tree, int id);
