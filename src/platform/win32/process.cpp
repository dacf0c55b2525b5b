#include "platform/win32/process.h"

#include <windows.h>

#include <shellapi.h>

#include <thread>
#include <utility>

#include "platform/win32/wide.h"

std::optional<ProcessEnd> Win32ProcessRunner::RunCapturingErrorStream(const ProcessLaunch& launch) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return std::nullopt;
  // Only the write end goes to the child.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = nullptr;
  startup.hStdOutput = nullptr;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = ToWide(launch.commandLine);
  const BOOL started =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    return std::nullopt;
  }
  // Drained while the program runs, so a large text never blocks it on a full pipe.
  std::string output;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(readEnd);
  // Exception statuses (access violation, stack overflow, fail-fast, ...) all lie at 0xC0000000 and above.
  return ProcessEnd{std::move(output), exitCode >= 0xC0000000u};
}

bool Win32ProcessRunner::KillAllBurners() {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", L"cmd.exe", L" /c TASKKILL /F /T /IM burnPy.exe", nullptr, SW_HIDE));
  return result > 32;
}
