// Tells the updater's window that the system's devices changed, as Windows does
// with its general device-change notice: finds the top-level window by its
// caption and sends it WM_DEVICECHANGE with DBT_DEVNODES_CHANGED. For tests and
// the demo. Exit code 0 when the window was found and the notice handled.
// With --on-line it prints "ready" once it has found the window and sends once it
// reads a line, so that a measurement can start its clock at the moment it asks.
#include <windows.h>

#include <dbt.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  HWND window = FindWindowW(nullptr, L"Corvane HT40Q Xbox Headset Updater_Config");
  if (window == nullptr) {
    std::fprintf(stderr, "send_device_change: no window with the updater's caption\n");
    return 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "--on-line") == 0) {
    std::puts("ready");
    std::fflush(stdout);
    if (std::getchar() == EOF) return 1;
  }
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, SMTO_NORMAL, 10000, &result) == 0) {
    std::fprintf(stderr, "send_device_change: the window did not take the notice\n");
    return 1;
  }
  return 0;
}
