#include "platform/win32/process.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <thread>
#include <utility>

#include "platform/win32/wide.h"

namespace {

// A temporary file the system deletes once the last handle to it is closed; the
// handle can be inherited. INVALID_HANDLE_VALUE when none could be made.
HANDLE CreateStreamFile(SECURITY_ATTRIBUTES& inheritable) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"bpy", 0, name) == 0) return INVALID_HANDLE_VALUE;
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// Everything written into the file, from its start.
std::string ReadWhole(HANDLE file) {
  std::string content;
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return content;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
  return content;
}

}  // namespace

std::optional<ProcessEnd> Win32ProcessRunner::RunCapturingErrorStream(const ProcessLaunch& launch) {
  // The error stream is a temporary file, not a pipe: it never fills up, and it stays
  // writable when this program ends first, so a burner left running is never broken.
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE stream = CreateStreamFile(inheritable);
  if (stream == INVALID_HANDLE_VALUE) return std::nullopt;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = nullptr;
  startup.hStdOutput = nullptr;
  startup.hStdError = stream;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = ToWide(launch.commandLine);
  const BOOL started =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  if (!started) {
    CloseHandle(stream);
    return std::nullopt;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string output = ReadWhole(stream);
  CloseHandle(stream);
  // Exception statuses (access violation, stack overflow, fail-fast, ...) all lie at 0xC0000000 and above.
  return ProcessEnd{std::move(output), exitCode >= 0xC0000000u};
}

bool Win32ProcessRunner::KillAllBurners() {
  // The system's own command interpreter, by its full path: a bare name would be
  // looked for beside the program and in the current directory first.
  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  const std::wstring interpreter = std::wstring(system, length) + L"\\cmd.exe";
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", interpreter.c_str(), L" /c TASKKILL /F /T /IM burnPy.exe", nullptr, SW_HIDE));
  return result > 32;
}
