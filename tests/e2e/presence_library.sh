#!/usr/bin/env bash
# The presence library built for Windows (CheckPidVid.DLL, as staged beside the
# program) on the USB devices Wine lists: the test bed's emulated dongle and
# headset reach Wine's SetupAPI through its USB driver (wineusb.sys, libusb),
# and the library finds each by its hardware ids as they are plugged in.
# Wine's SetupAPI lists every USB device its prefix has ever seen, present or
# not, so the prefix first forgets the two devices, and only arrivals are
# checked: a device's leaving cannot be seen there.
# Usage: presence_library.sh wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" presence_library
library="Z:$(tr / '\\' <<<"$(cd "$(dirname "$2")" && pwd)/CheckPidVid.DLL")"

forget_emulated_usb_devices

# Waits until the library's answer is EXPECTED: Wine's drivers add a device
# some time after the test bed has plugged it.
answer_becomes() {
  local expected=$1 answer
  for _ in $(seq 1 60); do
    answer=$(wine "$E2E_TOOLS/presence_check.exe" "$library") || fail "the presence library could not be asked"
    answer=${answer%$'\r'}
    [ "$answer" = "$expected" ] && return 0
    sleep 0.5
  done
  fail "the presence library answers \"$answer\", not \"$expected\""
}

plug none
answer_becomes "dongle=0 headset=0"
plug dongle
answer_becomes "dongle=1 headset=0"
plug both
answer_becomes "dongle=1 headset=1"
echo "presence library (wine): passed"
