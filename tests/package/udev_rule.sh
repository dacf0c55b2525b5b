#!/usr/bin/env bash
# The access rule gives the desktop's user (the uaccess tag) the hidraw nodes of
# the dongle and the headset under both their vendor identifiers, and no other
# product of those vendors. udev's own rule test runs on an emulated device
# (umockdev), in a mount namespace of its own whose rule folder holds only this
# rule beside the system's, and whose /dev and /run take what the test writes.
# Usage: udev_rule.sh RULE_FILE
set -u
rule=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d /tmp/ht40q-udev-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0

# The USB device, its interface, its HID device and the hidraw node udev tests.
describe() {
  local vendor=$1 product=$2 usb=/devices/pci0000:00/0000:00:14.0/usb1/1-1
  local hid="$usb/1-1:1.0/0003:${vendor^^}:${product^^}.0001"
  printf 'P: %s\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=%s\nA: idProduct=%s\n\n' "$usb" "$vendor" "$product"
  printf 'P: %s/1-1:1.0\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\n' "$usb"
  printf 'P: %s\nE: SUBSYSTEM=hid\n\n' "$hid"
  printf 'P: %s/hidraw/hidraw0\nN: hidraw0\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/hidraw0\n' "$hid"
  printf 'E: MAJOR=240\nE: MINOR=0\nA: dev=240:0\\n\n'
}

# Prints the properties udevadm test gives the described device (TAGS only when it has any).
tags_of() {
  describe "$1" "$2" >"$scratch/device"
  unshare -m sh -c '
    mount -t tmpfs tmpfs /run && mount -t tmpfs tmpfs /dev && mknod -m 666 /dev/null c 1 3 &&
    mkdir /dev/pts && mount -t devpts -o newinstance,ptmxmode=0666 devpts /dev/pts && ln -s pts/ptmx /dev/ptmx &&
    mount -t tmpfs tmpfs /etc/udev/rules.d && cp "$1" /etc/udev/rules.d/ &&
    umockdev-run -d "$2" -- udevadm test --action=add /sys/class/hidraw/hidraw0' sh "$rule" "$scratch/device" 2>&1 |
    grep -E '^(DEVPATH|TAGS)='
}

while read -r vendor product expected what; do
  tags=$(tags_of "$vendor" "$product")
  grep -q '^DEVPATH=.*/hidraw0$' <<<"$tags" || { echo "FAIL: udevadm test did not run for $vendor:$product" >&2; failed=1; continue; }
  case $tags in *:uaccess:*) got=tagged ;; *) got=untagged ;; esac
  [ "$got" = "$expected" ] || { echo "FAIL: $what ($vendor:$product) is $got: ${tags#*$'\n'}" >&2; failed=1; }
done <<'DEVICES'
3a61 000e tagged the dongle
3a61 000d tagged the headset
2b94 0100 tagged the dongle under the partner vendor
2b94 0101 tagged the headset under the partner vendor
3a61 00ff untagged another product of the first vendor
2b94 0001 untagged another product of the partner vendor
DEVICES
[ "$failed" -eq 0 ] && echo "udev rule: passed"
exit "$failed"
