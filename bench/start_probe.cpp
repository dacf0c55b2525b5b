// Times a program's start and a device notice as a person sees them: a 1x1
// XGetImage of one screen pixel, polled until it shows the expected colour.
//
//   start_probe start TITLE X Y RRGGBB SETTLE_MS -- COMMAND...
//     starts COMMAND, waits until the pixel at (X, Y) of the visible window named
//     TITLE shows RRGGBB, reads the CPU time (user and system) the process had
//     used by then, waits SETTLE_MS more, reads the process's peak resident
//     size (VmHWM) and ends the process; prints "start_ms=N cpu_ms=N hwm_kb=N".
//     The process is COMMAND's own: a command that execs its program (env,
//     wine's loader) keeps the pid; CPU spent in other processes (a server the
//     program asks, such as the X server or wineserver) is not counted. A
//     process that ends before the pixel shows fails the probe at once.
//   start_probe notice TITLE X Y RRGGBB -- SENDER...
//     starts SENDER, which prints a line once it is ready and sends the notice
//     when it reads a line; the clock starts when that line is written and stops
//     when the pixel shows RRGGBB; prints "notice_ms=N".
// A colour matches when every channel is within 24 of the expected one.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

const double kTimeoutMs = 120000;

double NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

int Close(unsigned long a, unsigned long b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > 24 || d < -24) return 0;
  }
  return 1;
}

// The viewable top-level window named TITLE, or None.
Window FindWindow(Display* display, const char* title) {
  Window root_return, parent, *children = nullptr, found = None;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) return None;
  for (unsigned int i = count; i-- > 0 && found == None;) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name != nullptr) {
      XWindowAttributes attributes;
      if (strcmp(name, title) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable)
        found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

int IgnoreErrors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

// Polls until the window named TITLE shows COLOUR at (x, y); 0 on time-out, -1
// when the process `started` (unless 0) has ended first, and is reaped.
int WaitForPixel(Display* display, const char* title, int x, int y, unsigned long colour, pid_t started) {
  const double end = NowMs() + kTimeoutMs;
  Window window = None;
  while (NowMs() < end) {
    if (started > 0 && waitpid(started, nullptr, WNOHANG) == started) return -1;
    if (window == None) window = FindWindow(display, title);
    if (window != None) {
      int rootX = 0, rootY = 0;
      Window child;
      XImage* image = nullptr;
      if (XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child))
        image = XGetImage(display, DefaultRootWindow(display), rootX, rootY, 1, 1, AllPlanes, ZPixmap);
      if (image == nullptr) window = None;  // gone or unmapped: look for it again
      if (image != nullptr) {
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (Close(pixel, colour)) return 1;
      }
    }
    usleep(1000);
  }
  return 0;
}

long PeakResidentKb(pid_t pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  FILE* status = fopen(path, "r");
  long kb = -1;
  if (status == nullptr) return kb;
  while (fgets(line, sizeof line, status) != nullptr)
    if (sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  fclose(status);
  return kb;
}

// The CPU time, user and system, the process has used so far, in ms; -1 if
// unknown. The process's CPU clock counts every thread's time, also of threads
// that have ended, to the nanosecond: /proc's counts are in ticks of 10 ms, a
// fifth of a start.
double CpuMs(pid_t pid) {
  clockid_t clock = 0;
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return -1;
  return static_cast<double>(used.tv_sec) * 1000.0 + static_cast<double>(used.tv_nsec) / 1e6;
}

pid_t Spawn(char** command, int* toChild, int* fromChild) {
  int in[2], out[2];
  if (toChild != nullptr && (pipe(in) != 0 || pipe(out) != 0)) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (toChild != nullptr) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    }
    execvp(command[0], command);
    perror(command[0]);
    _exit(127);
  }
  if (toChild != nullptr) {
    close(in[0]), close(out[1]);
    *toChild = in[1];
    *fromChild = out[0];
  }
  return pid;
}

int Usage(void) {
  fprintf(stderr,
          "usage: start_probe start TITLE X Y RRGGBB SETTLE_MS -- COMMAND...\n"
          "       start_probe notice TITLE X Y RRGGBB -- SENDER...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int start = argc >= 9 && strcmp(argv[1], "start") == 0 && strcmp(argv[7], "--") == 0;
  const int notice = argc >= 8 && strcmp(argv[1], "notice") == 0 && strcmp(argv[6], "--") == 0;
  if (!start && !notice) return Usage();
  const char* title = argv[2];
  const int x = atoi(argv[3]), y = atoi(argv[4]);
  const unsigned long colour = strtoul(argv[5], nullptr, 16);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    fprintf(stderr, "start_probe: no display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);

  if (start) {
    const double t0 = NowMs();
    const pid_t pid = Spawn(argv + 8, nullptr, nullptr);
    const int result = pid > 0 ? WaitForPixel(display, title, x, y, colour, pid) : 0;
    const int painted = result == 1;
    const double elapsed = NowMs() - t0;
    const double cpu = pid > 0 ? CpuMs(pid) : -1;
    if (painted) usleep(static_cast<useconds_t>(atoi(argv[6])) * 1000);
    const long kb = pid > 0 ? PeakResidentKb(pid) : -1;
    if (pid > 0) {
      kill(-pid, SIGTERM);
      if (result != -1) waitpid(pid, nullptr, 0);
    }
    if (result == -1) {
      fprintf(stderr, "start_probe: the process ended before the pixel showed %06lx\n", colour);
      return 1;
    }
    if (!painted) {
      fprintf(stderr, "start_probe: the pixel never showed %06lx\n", colour);
      return 1;
    }
    printf("start_ms=%.1f cpu_ms=%.1f hwm_kb=%ld\n", elapsed, cpu, kb);
    return 0;
  }

  int toSender = -1, fromSender = -1;
  const pid_t sender = Spawn(argv + 7, &toSender, &fromSender);
  char ready[64];
  FILE* answers = sender > 0 ? fdopen(fromSender, "r") : nullptr;
  if (answers == nullptr || fgets(ready, sizeof ready, answers) == nullptr) {
    fprintf(stderr, "start_probe: the sender never became ready\n");
    return 1;
  }
  const double t0 = NowMs();
  const int written = write(toSender, "\n", 1) == 1;
  const int shown = written && WaitForPixel(display, title, x, y, colour, 0) == 1;
  const double elapsed = NowMs() - t0;
  close(toSender);
  int status = 0;
  waitpid(sender, &status, 0);
  if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "start_probe: the notice was not sent or the pixel never showed %06lx\n", colour);
    return 1;
  }
  printf("notice_ms=%.1f\n", elapsed);
  return 0;
}
