// The system's open dialog as the window host opens it, driven from a second
// thread as an owner would: a name typed wrong is refused by the dialog itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/window.h"
#include "render_test_paths.h"

namespace {

std::vector<HWND> DialogWindows(DWORD thread) {
  std::vector<HWND> found;
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM list) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (IsWindowVisible(window) && std::wstring(name) == L"#32770")
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Waits (half a minute at most) until `condition` holds.
template <typename Condition>
bool Await(Condition condition) {
  for (int i = 0; i < 1500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Presses Open in the dialog `thread` shows. When the dialog answers with a
// message (the name was refused), that is closed and the dialog cancelled.
void PressOpen(DWORD thread, bool& refused) {
  HWND dialog = nullptr;
  if (!Await([&] {
        const std::vector<HWND> shown = DialogWindows(thread);
        dialog = shown.empty() ? nullptr : shown.front();
        return dialog != nullptr;
      }))
    return;
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  HWND message = nullptr;
  Await([&] {
    if (!IsWindow(dialog)) return true;
    for (HWND shown : DialogWindows(thread))
      if (shown != dialog) message = shown;
    return message != nullptr;
  });
  if (message == nullptr) return;
  refused = true;
  PostMessageW(message, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  Await([&] { return !IsWindow(message); });
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST(Win32FileDialog, OnlyAFileThatExistsCanBeChosen) {
  WinTempFolder folder;
  folder.Write("HT40Q_6201_V1_x.ef", "firmware");
  const WString folderPath = folder.File("");
  const struct {
    const char* typed;
    bool refused;
  } cases[] = {
      {"HT40Q_6201_V1_x.ef", false},
      {"HT40Q_6201_V1_y.ef", true},
      {"no such folder\\HT40Q_6201_V1_x.ef", true},
  };
  Win32WindowHost host(GetModuleHandleW(nullptr));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FileDialogOptions options{u"ef File(*.ef)", u"*.ef", u".ef", Utf8ToUtf16(c.typed),
                              folderPath.substr(0, folderPath.size() - 1)};
    bool refused = false;
    std::thread owner(PressOpen, GetCurrentThreadId(), std::ref(refused));
    const WString chosen = host.OpenFileDialog(options);
    owner.join();
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(chosen, c.refused ? WString() : folder.File(c.typed));
  }
}

}  // namespace
