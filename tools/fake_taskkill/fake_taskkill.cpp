// A stand-in for the system's taskkill, for the kill test under Wine, whose own
// taskkill refuses /T. Found before the system's by the command processor's
// search, it appends its arguments to "taskkill.args" beside itself (one line
// per run, each argument in brackets) and ends every process whose image name
// follows /IM.
#include <windows.h>

#include <tlhelp32.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string Folder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

void EndProcessesNamed(const char* image) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, image) != 0) continue;
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
    if (process == nullptr) continue;
    TerminateProcess(process, 1);
    CloseHandle(process);
  }
  CloseHandle(snapshot);
}

}  // namespace

int main(int argc, char** argv) {
  {
    std::ofstream args(Folder() + "taskkill.args", std::ios::app);
    for (int i = 1; i < argc; ++i) args << '[' << argv[i] << ']';
    args << '\n';
  }
  for (int i = 1; i + 1 < argc; ++i)
    if (_stricmp(argv[i], "/IM") == 0) EndProcessesNamed(argv[i + 1]);
  return 0;
}
