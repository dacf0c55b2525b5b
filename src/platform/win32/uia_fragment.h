// One node the core describes, as a UI Automation element: a button (with the
// Invoke pattern), a progress bar (with a read-only RangeValue pattern), a text
// or a heading. It answers from the link's description, which is made anew
// after each change, so a node that left the page answers "not available" even
// before readers are told of the change.
#pragma once

#include <atomic>

#include "platform/accessible.h"
#include "platform/win32/uia_api.h"

class UiaRoot;

UIA_COM_CLASSES_BEGIN
class UiaFragment final : public IRawElementProviderSimple,
                          public IRawElementProviderFragment,
                          public IInvokeProvider,
                          public IRangeValueProvider {
 public:
  UiaFragment(UiaRoot& root, const AccessibleNode& node);

  int Id() const { return id_; }
  // The node left the page or the window went: nothing is answered any more.
  void MarkGone() { gone_ = true; }
  // On the window's thread: the node as readers were last told of it, and the
  // node as it is now, told from then on.
  const AccessibleNode& Told() const { return told_; }
  void SetTold(const AccessibleNode& node) { told_ = node; }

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
  // IInvokeProvider
  HRESULT STDMETHODCALLTYPE Invoke() override;
  // IRangeValueProvider
  HRESULT STDMETHODCALLTYPE SetValue(double value) override;
  HRESULT STDMETHODCALLTYPE get_Value(double* value) override;
  HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override;
  HRESULT STDMETHODCALLTYPE get_Maximum(double* maximum) override;
  HRESULT STDMETHODCALLTYPE get_Minimum(double* minimum) override;
  HRESULT STDMETHODCALLTYPE get_LargeChange(double* change) override;
  HRESULT STDMETHODCALLTYPE get_SmallChange(double* change) override;

 private:
  ~UiaFragment();
  // The node as the core describes it now; false when it is gone.
  bool Current(AccessibleNode& node);
  // Reads one number of the progress bar's node.
  HRESULT RangeNumber(double* result, int AccessibleNode::*field);

  std::atomic<ULONG> references_{1};
  UiaRoot& root_;
  const int id_;
  const AccessibleRole role_;
  std::atomic<bool> gone_{false};
  // Written on the window's thread only; set before the fragment is handed out.
  AccessibleNode told_;
};
UIA_COM_CLASSES_END
