#include "platform/linux/device_notices.h"

#include <glib.h>
#include <libudev.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// How often a told removal looks whether the device's folder has gone, and how
// long it looks: a removal is told at the latest then, so that none is lost.
constexpr unsigned kRemovalCheckMs = 10;
constexpr int kRemovalChecks = 200;

}  // namespace

LinuxDeviceNotices::~LinuxDeviceNotices() {
  if (removalTimer_ != 0) g_source_remove(removalTimer_);
  if (watch_ != 0) g_source_remove(watch_);
  if (monitor_ != nullptr) udev_monitor_unref(monitor_);
  if (udev_ != nullptr) udev_unref(udev_);
}

bool LinuxDeviceNotices::Register() {
  if (monitor_ != nullptr) return true;
  udev_ = udev_new();
  if (udev_ == nullptr) return false;
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ == nullptr) return false;
  udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr);
  udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", nullptr);
  if (udev_monitor_enable_receiving(monitor_) < 0) return false;
  GIOChannel* channel = g_io_channel_unix_new(udev_monitor_get_fd(monitor_));
  watch_ = g_io_add_watch(
      channel, G_IO_IN,
      [](GIOChannel*, GIOCondition, gpointer self) -> gboolean {
        static_cast<LinuxDeviceNotices*>(self)->OnEvent();
        return G_SOURCE_CONTINUE;
      },
      this);
  g_io_channel_unref(channel);
  return true;
}

void LinuxDeviceNotices::OnEvent() {
  // libudev drops messages that are not device events from udev: a wrong
  // signature, a sender other than udev, a device outside the filter.
  udev_device* device = udev_monitor_receive_device(monitor_);
  if (device == nullptr) return;
  const char* action = udev_device_get_action(device);
  const char* syspath = udev_device_get_syspath(device);
  const bool removalUnfinished =
      action != nullptr && std::strcmp(action, "remove") == 0 && syspath != nullptr && access(syspath, F_OK) == 0;
  if (removalUnfinished) pendingRemovals_.push_back({syspath, kRemovalChecks});
  udev_device_unref(device);
  if (removalUnfinished)
    WatchPendingRemovals();
  else
    onDeviceChange_();
}

void LinuxDeviceNotices::WatchPendingRemovals() {
  if (removalTimer_ != 0) return;
  removalTimer_ = g_timeout_add(
      kRemovalCheckMs,
      [](gpointer self) -> gboolean { return static_cast<LinuxDeviceNotices*>(self)->OnRemovalTick(); }, this);
}

bool LinuxDeviceNotices::OnRemovalTick() {
  int finished = 0;
  pendingRemovals_.erase(std::remove_if(pendingRemovals_.begin(), pendingRemovals_.end(),
                                        [&finished](PendingRemoval& removal) {
                                          const bool done =
                                              access(removal.syspath.c_str(), F_OK) != 0 || --removal.checksLeft == 0;
                                          if (done) ++finished;
                                          return done;
                                        }),
                         pendingRemovals_.end());
  const bool keepWatching = !pendingRemovals_.empty();
  if (!keepWatching) removalTimer_ = 0;
  // The check may run a nested loop; the timer's state is settled before it.
  for (int i = 0; i < finished; ++i) onDeviceChange_();
  return keepWatching ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}
