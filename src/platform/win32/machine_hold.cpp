#include "platform/win32/machine_hold.h"

#include "platform/win32/wide.h"
#include "platform/win32/window.h"

namespace {

// The execution state belongs to the thread, so each thread counts its own
// holds; those the system refused hold nothing and end without a trace.
thread_local int tHeld = 0;
thread_local int tRefused = 0;

WString SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(error);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) message.pop_back();
  return WString(message.begin(), message.end());
}

}  // namespace

Win32MachineHold::Win32MachineHold(Win32WindowHost& window) : window_(window) { window_.SetMachineHold(this); }

Win32MachineHold::~Win32MachineHold() { window_.SetMachineHold(nullptr); }

HoldResult Win32MachineHold::Begin(const WString& /*who*/, const WString& why) {
  if (SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) == 0) {
    ++tRefused;
    return {HoldExtent::kNone, SystemMessage(GetLastError())};
  }
  ++tHeld;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reason_ = ToWide(why);
  }
  ++holds_;
  if (!window_.IsOpen()) return {HoldExtent::kSleepOnly, u"no window is open to hold off shutdown with"};
  window_.Post([this] { ShowReason(); });
  return {HoldExtent::kSleepAndShutdown, WString()};
}

void Win32MachineHold::End() {
  if (tRefused > 0) {
    --tRefused;
    return;
  }
  if (tHeld == 0) return;
  if (--tHeld == 0) SetThreadExecutionState(ES_CONTINUOUS);
  if (--holds_ == 0 && window_.IsOpen()) window_.Post([this] { ShowReason(); });
}

void Win32MachineHold::ShowReason() {
  // Holds may have begun or ended since this was posted: the reason follows what holds now.
  std::wstring reason;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reason = reason_;
  }
  // A second reason replaces the first; destroying none is harmless.
  if (Holding())
    ShutdownBlockReasonCreate(window_.Handle(), reason.c_str());
  else
    ShutdownBlockReasonDestroy(window_.Handle());
}
