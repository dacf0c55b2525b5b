/*
 * Passes udev events on as a bare callback that names neither the device nor what happened to it.
 * Register sets up the monitor and its filters, then has the main loop watch its descriptor.
 */
#include "platform/linux/device_notices.h"

#include <glib.h>
#include <libudev.h>

LinuxDeviceNotices::~LinuxDeviceNotices() {
  // The watch goes first, as its callback uses the monitor.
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
        auto* notices = static_cast<LinuxDeviceNotices*>(self);
        // libudev drops messages that are not device events from udev: a
        // wrong signature, a sender other than udev, a device outside the filter.
        udev_device* device = udev_monitor_receive_device(notices->monitor_);
        if (device == nullptr) return G_SOURCE_CONTINUE;
        // The device is received only to empty the socket; an unread message would keep the watch
        // firing.
        udev_device_unref(device);
        notices->onDeviceChange_();
        return G_SOURCE_CONTINUE;
      },
      this);
  // The watch keeps its own reference to the channel; the descriptor stays the monitor's.
  g_io_channel_unref(channel);
  return true;
}
