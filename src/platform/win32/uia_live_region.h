// Where the system cannot be asked to speak a text (Wine, Windows before 10
// version 1709), the window's last child is an off-screen text whose name is
// the latest announcement and whose live setting is polite: readers speak it
// when told it changed, without moving the focus.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/win32/uia_api.h"

class UiaRoot;

UIA_COM_CLASSES_BEGIN
class UiaLiveRegion final : public IRawElementProviderSimple, public IRawElementProviderFragment {
 public:
  explicit UiaLiveRegion(UiaRoot& root);

  void SetText(std::wstring text);
  // The window went: nothing is answered any more.
  void MarkGone() { gone_ = true; }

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

 private:
  ~UiaLiveRegion();

  std::atomic<ULONG> references_{1};
  UiaRoot& root_;
  std::atomic<bool> gone_{false};
  std::mutex mutex_;
  std::wstring text_;
};
UIA_COM_CLASSES_END
