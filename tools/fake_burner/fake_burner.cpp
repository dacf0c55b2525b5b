// A stand-in burner for tests and the demo, built as "burnPy". It appends its
// arguments to "burnPy.args" beside itself (one a line, a blank line after each
// run), writes its process id into "burnPy.pid" beside itself, then follows
// "burnPy.script" beside itself, lines of key=value:
//   seconds=N   sleep that long before writing
//   text=T      write T to the error stream; \n and \r stand for line ends, \0 for a zero byte
//   repeat=N    write the text N times
//   after=F     before writing, wait (a minute at most) until the file F exists beside it
//   marker=F    write the file F beside itself at the end, only if every write to the error stream succeeded
//   exit=N      end normally with exit code N
//   dies=1      end as a crash does: killed by a signal, or an access-violation status on Windows
//   probe=H     (Windows) write "probe: open" or "probe: closed": whether handle value H is open here;
//               several probes write one line each
//   handon=F    (Windows) start a copy of itself that inherits every handle it may hand on, as a burner
//               handing its work to a helper would, and write the copy's process id; the copy writes
//               nothing and ends when the file F exists beside it (a minute at most)
// With no script it writes nothing and ends at once. It writes nothing into any device.
#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Folder(const char* program) {
  std::string folder = program;
  const size_t last = folder.find_last_of("\\/");
  return last == std::string::npos ? std::string() : folder.substr(0, last + 1);
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : ' ';
    if (text[i] == '\\' && (next == 'n' || next == 'r' || next == '0')) {
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\0';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void WaitForFile(const std::string& file) {
  for (int i = 0; i < 600 && !std::ifstream(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

#ifdef _WIN32
constexpr char kHandedOn[] = "--handed-on-until";

// The copy's process id, or 0 when it could not be started.
unsigned long HandOn(const std::string& file) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = std::string("\"") + self + "\" " + kHandedOn + " \"" + file + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION copy{};
  if (!CreateProcessA(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &copy)) return 0;
  CloseHandle(copy.hThread);
  CloseHandle(copy.hProcess);
  return copy.dwProcessId;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The bytes of the script, exactly: no line-end translation.
  _setmode(_fileno(stderr), _O_BINARY);
  if (argc == 3 && std::string(argv[1]) == kHandedOn) {
    WaitForFile(argv[2]);
    return 0;
  }
#endif
  const std::string folder = Folder(argv[0]);
  {
    std::ofstream args(folder + "burnPy.args", std::ios::app);
    for (int i = 1; i < argc; ++i) args << argv[i] << '\n';
    args << '\n';
  }
#ifdef _WIN32
  std::ofstream(folder + "burnPy.pid") << GetCurrentProcessId() << '\n';
#else
  std::ofstream(folder + "burnPy.pid") << getpid() << '\n';
#endif
  double seconds = 0;
  std::string text;
  long repeat = 1;
  std::string after;
  std::string marker;
  int exitCode = 0;
  bool dies = false;
  std::vector<std::string> probes;
  std::string handOn;
  std::ifstream script(folder + "burnPy.script");
  for (std::string line; std::getline(script, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("seconds=", 0) == 0) seconds = std::stod(line.substr(8));
    if (line.rfind("text=", 0) == 0) text = Unescape(line.substr(5));
    if (line.rfind("repeat=", 0) == 0) repeat = std::stol(line.substr(7));
    if (line.rfind("after=", 0) == 0) after = line.substr(6);
    if (line.rfind("marker=", 0) == 0) marker = line.substr(7);
    if (line.rfind("exit=", 0) == 0) exitCode = std::stoi(line.substr(5));
    if (line.rfind("dies=1", 0) == 0) dies = true;
    if (line.rfind("probe=", 0) == 0) probes.push_back(line.substr(6));
    if (line.rfind("handon=", 0) == 0) handOn = line.substr(7);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  if (!after.empty()) WaitForFile(folder + after);
#ifdef _WIN32
  for (const std::string& probe : probes) {
    DWORD flags = 0;
    const auto handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::stoull(probe)));
    text = (text.empty() ? "" : text + "\n") + (GetHandleInformation(handle, &flags) ? "probe: open" : "probe: closed");
  }
  if (!handOn.empty()) text = std::to_string(HandOn(folder + handOn));
#endif
  bool written = true;
  // The repeats go out in blocks of about a megabyte, so that hundreds of megabytes take seconds.
  const long perBlock = text.empty() ? 1 : std::max(1L, static_cast<long>((1 << 20) / text.size()));
  std::string block;
  for (long i = 0; i < std::min(repeat, perBlock); ++i) block += text;
  for (long left = repeat; left > 0; left -= perBlock) {
    const size_t size = left >= perBlock ? block.size() : text.size() * static_cast<size_t>(left);
    written = std::fwrite(block.data(), 1, size, stderr) == size && written;
  }
  written = std::fflush(stderr) == 0 && written;
  if (!marker.empty() && written) std::ofstream(folder + marker) << "done\n";
  if (dies) {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 0xC0000005);
#else
    raise(SIGKILL);
#endif
  }
  return exitCode;
}
