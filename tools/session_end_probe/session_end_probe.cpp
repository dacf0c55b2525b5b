// Asks the updater's window what Windows asks every window at a log-off or a
// shutdown, and prints the answer: "query: end allowed" or "query: end refused".
// With "end" it then tells the window that the session ends all the same, as
// Windows does when the owner forces the shutdown.
// Usage: session_end_probe query|end
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  const bool end = argc > 1 && std::wcscmp(argv[1], L"end") == 0;
  const HWND window = FindWindowW(L"HT40QUpdaterWindow", L"Corvane HT40Q Xbox Headset Updater_Config");
  if (window == nullptr) {
    std::puts("no updater window");
    return 1;
  }
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &answer)) {
    std::puts("no answer");
    return 1;
  }
  std::printf("query: end %s\n", answer ? "allowed" : "refused");
  if (end) SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &answer);
  std::fflush(stdout);
  return 0;
}
