// A stand-in presence library for tests and the demo: it answers from a small
// state file beside itself, "CheckPidVid.state", one attached device a line as
// "vid:pid" in hexadecimal (for example 3a61:000e). A missing file means nothing
// is attached. Never part of an owner's install.
#include <cstdint>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#define PRESENCE_EXPORT extern "C" __declspec(dllexport)
#else
#include <dlfcn.h>
#define PRESENCE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

std::string StateFilePath() {
#ifdef _WIN32
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&StateFilePath), &self);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, MAX_PATH);
  std::string folder = path;
  folder.resize(folder.find_last_of("\\/") + 1);
#else
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&StateFilePath), &info);
  std::string folder = info.dli_fname != nullptr ? info.dli_fname : "";
  folder.resize(folder.find_last_of('/') + 1);
#endif
  return folder + "CheckPidVid.state";
}

}  // namespace

PRESENCE_EXPORT int32_t CheckUsbPidVid(int32_t pid, int32_t vid) {
  FILE* state = std::fopen(StateFilePath().c_str(), "r");
  if (state == nullptr) return 0;
  unsigned fileVid = 0, filePid = 0;
  int attached = 0;
  while (!attached && std::fscanf(state, " %x:%x", &fileVid, &filePid) == 2)
    attached = static_cast<int32_t>(fileVid) == vid && static_cast<int32_t>(filePid) == pid;
  std::fclose(state);
  return attached;
}
