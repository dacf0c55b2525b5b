/* A timing shim for the device notice's measure (tests/e2e/measure.sh),
   preloaded into the program: it notes, with the time and the thread, each
   step of a notice's way to the screen that passes through a library the
   program calls, and changes none of them. One line each, appended to the file
   NOTICE_TIMELINE names:
     uevent        udev hands the program a device event
     presence      the presence library is loaded (one probe: load, ask, free)
     hid-send      the version request is sent to the device
     hid-got       the device's reply has been read
     post          a task is handed to the UI thread
     frame         a frame has been drawn
   The time is the wall clock's, in microseconds, as the shell's EPOCHREALTIME
   gives it, so that the measure can add its own marks; what reads the file
   pairs the steps by thread (tests/e2e/notice_timeline.awk). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static FILE* out;

static void Note(const char* step) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  pthread_mutex_lock(&lock);
  if (out == NULL && getenv("NOTICE_TIMELINE") != NULL) {
    out = fopen(getenv("NOTICE_TIMELINE"), "a");
    if (out != NULL) setvbuf(out, NULL, _IOLBF, 0);
  }
  if (out != NULL)
    fprintf(out, "%lld %ld %s\n", (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000, (long)syscall(SYS_gettid),
            step);
  pthread_mutex_unlock(&lock);
}

/* The next definition of a symbol this file stands in for, stored as POSIX
   has dlsym's results stored into a pointer to a function. */
static void* Next(const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (found == NULL) abort();
  return found;
}

struct udev_monitor;
struct udev_device;
struct udev_device* udev_monitor_receive_device(struct udev_monitor* monitor) {
  static struct udev_device* (*next)(struct udev_monitor*);
  if (next == NULL) *(void**)&next = Next("udev_monitor_receive_device");
  Note("uevent");
  return next(monitor);
}

void* dlopen(const char* file, int flags) {
  static void* (*next)(const char*, int);
  if (next == NULL) *(void**)&next = Next("dlopen");
  if (file != NULL && strstr(file, "CheckPidVid") != NULL) Note("presence");
  return next(file, flags);
}

typedef struct hid_device_ hid_device;
int hid_send_feature_report(hid_device* device, const unsigned char* data, size_t length) {
  static int (*next)(hid_device*, const unsigned char*, size_t);
  if (next == NULL) *(void**)&next = Next("hid_send_feature_report");
  Note("hid-send");
  return next(device, data, length);
}

int hid_get_feature_report(hid_device* device, unsigned char* data, size_t length) {
  static int (*next)(hid_device*, unsigned char*, size_t);
  if (next == NULL) *(void**)&next = Next("hid_get_feature_report");
  const int read = next(device, data, length);
  Note("hid-got");
  return read;
}

typedef int (*SourceFunc)(void*);
typedef void (*DestroyNotify)(void*);
unsigned g_idle_add_full(int priority, SourceFunc function, void* data, DestroyNotify notify) {
  static unsigned (*next)(int, SourceFunc, void*, DestroyNotify);
  if (next == NULL) *(void**)&next = Next("g_idle_add_full");
  Note("post");
  return next(priority, function, data, notify);
}

struct _GdkWindow;
struct _GdkDrawingContext;
void gdk_window_end_draw_frame(struct _GdkWindow* window, struct _GdkDrawingContext* context) {
  static void (*next)(struct _GdkWindow*, struct _GdkDrawingContext*);
  if (next == NULL) *(void**)&next = Next("gdk_window_end_draw_frame");
  next(window, context);
  Note("frame");
}
