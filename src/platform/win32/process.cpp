#include "platform/win32/process.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/error_stream_file.h"
#include "platform/win32/process_end.h"
#include "platform/win32/wide.h"

namespace {

// How long the reader sleeps while the program neither writes nor ends.
constexpr DWORD kIdlePollMs = 50;

// The attribute list that lets the program inherit the given handles and no other handle of this program.
class InheritOnly {
 public:
  explicit InheritOnly(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    ready_ = InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
             UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  ~InheritOnly() {
    if (ready_) DeleteProcThreadAttributeList(list_);
  }
  InheritOnly(const InheritOnly&) = delete;
  InheritOnly& operator=(const InheritOnly&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST List() const { return ready_ ? list_ : nullptr; }

 private:
  // The list points into this vector until it is deleted.
  std::vector<HANDLE> handles_;
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool ready_ = false;
};

// This program's handle to the burner lock, inheritable; closed once the program
// it is for has been started (or could not be).
class BurnerLockHandle {
 public:
  explicit BurnerLockHandle(const std::wstring& name) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    handle_ = CreateMutexW(&inheritable, FALSE, name.c_str());
  }
  ~BurnerLockHandle() { Close(); }
  BurnerLockHandle(const BurnerLockHandle&) = delete;
  BurnerLockHandle& operator=(const BurnerLockHandle&) = delete;
  // Null where the name is taken by an object that is no mutex, or by one this
  // user may not open: the program then runs without the lock, and no copy sees it.
  HANDLE Get() const { return handle_; }
  void Close() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

std::wstring SystemFolder() {
  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  return std::wstring(system, length);
}

}  // namespace

std::optional<ProcessEnd> Win32ProcessRunner::RunCapturingErrorStream(const ProcessLaunch& launch,
                                                                      const OutputSink& output) {
  ErrorStreamFile stream;
  if (!stream.Usable()) return std::nullopt;
  BurnerLockHandle burnerLock(burnerLock_);
  std::vector<HANDLE> inherited{stream.WriteHandle()};
  if (burnerLock.Get() != nullptr) inherited.push_back(burnerLock.Get());
  InheritOnly inherit(std::move(inherited));
  if (inherit.List() == nullptr) return std::nullopt;

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = nullptr;
  startup.StartupInfo.hStdOutput = nullptr;
  startup.StartupInfo.hStdError = stream.WriteHandle();
  startup.lpAttributeList = inherit.List();
  PROCESS_INFORMATION process{};
  // The program is named by its full path as well, so the command line can never select another one.
  const std::wstring application = ToWide(launch.program) + L".exe";
  std::wstring commandLine = ToWide(launch.commandLine);
  const bool started = CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo, &process);
  // From here on the lock lives in the program alone: when it (and what it hands
  // the lock on to) ends, the lock goes with it, even if this program is gone first.
  burnerLock.Close();
  if (!started) return std::nullopt;
  CloseHandle(process.hThread);
  DWORD waited;
  while ((waited = WaitForSingleObject(process.hProcess, kIdlePollMs)) == WAIT_TIMEOUT) stream.Drain(output);
  stream.Drain(output);
  DWORD exitCode = 0;
  const bool codeRead = GetExitCodeProcess(process.hProcess, &exitCode) != FALSE;
  CloseHandle(process.hProcess);
  return EndFromWait(waited, codeRead, exitCode);
}

bool Win32ProcessRunner::AnyBurnerRunning() {
  const HANDLE lock = OpenMutexW(SYNCHRONIZE, FALSE, burnerLock_.c_str());
  if (lock != nullptr) {
    CloseHandle(lock);
    return true;
  }
  // A burner started by an elevated copy holds a lock that a copy without
  // elevation may not open; it is there all the same.
  return GetLastError() == ERROR_ACCESS_DENIED;
}

bool Win32ProcessRunner::KillAllBurners() {
  // The system's own taskkill by its full path, started in the system folder: a
  // command interpreter would look for TASKKILL in the current directory first.
  const std::wstring system = SystemFolder();
  if (system.empty()) return false;
  const std::wstring taskkill = system + L"\\taskkill.exe";
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", taskkill.c_str(), L"/F /T /IM burnPy.exe", system.c_str(), SW_HIDE));
  return result > 32;
}
