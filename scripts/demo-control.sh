#!/usr/bin/env bash
# Controls the demo started by scripts/demo.sh: what the stand-in presence
# library answers, how the stand-in burner behaves, and the device-change notice
# that tells the running program (WM_DEVICECHANGE under Wine, a udev event on Linux).
# Usage: scripts/demo-control.sh plug dongle|headset|both
#        scripts/demo-control.sh unplug
#        scripts/demo-control.sh burner ok|error|slow
set -euo pipefail
cd "$(dirname "$0")/.."
demo="$(pwd)/build/demo"
[ -f "$demo/demo-mode" ] || { echo "demo-control: no demo folder; start scripts/demo.sh first" >&2; exit 1; }
mode=$(cat "$demo/demo-mode")
state="$demo/CheckPidVid.state"

notice() {
  if [ "$mode" = windows ]; then
    export WINEDEBUG=-all WINEPREFIX
    WINEPREFIX=$(cat "$demo/wine-prefix")
    echo "demo-control: sending WM_DEVICECHANGE (DBT_DEVNODES_CHANGED) to the updater's window"
    wine "build/windows/test-tools/send_device_change.exe"
  else
    echo "demo-control: sending a udev \"add hidraw\" event to the udev netlink group"
    if [ "$(id -u)" -ne 0 ]; then
      echo "demo-control: sending to the udev group needs root; asking sudo"
      sudo build/linux/test-tools/send_udev_event add hidraw
    else
      build/linux/test-tools/send_udev_event add hidraw
    fi
  fi
}

case "${1:-} ${2:-}" in
  "plug dongle") printf '3a61:000e\n' >"$state"; echo "demo-control: the dongle (3a61:000e) is attached" ;;
  "plug headset") printf '3a61:000d\n' >"$state"; echo "demo-control: the headset (3a61:000d) is attached" ;;
  "plug both")
    printf '3a61:000e\n3a61:000d\n' >"$state"
    echo "demo-control: the dongle (3a61:000e) and the headset (3a61:000d) are attached"
    ;;
  "unplug "*) rm -f "$state"; echo "demo-control: nothing is attached" ;;
  "burner ok")
    printf 'seconds=5\ntext=Writing done\\r\\n\n' >"$demo/burnPy.script"
    echo "demo-control: the burner takes 5 s and succeeds"
    exit 0
    ;;
  "burner slow")
    printf 'seconds=60\ntext=Writing done\\r\\n\n' >"$demo/burnPy.script"
    echo "demo-control: the burner takes 60 s and succeeds (time to unplug during an update)"
    exit 0
    ;;
  "burner error")
    printf 'seconds=3\ntext=Error: no answer from the device\\r\\n\n' >"$demo/burnPy.script"
    echo "demo-control: the burner takes 3 s and reports \"Error\""
    exit 0
    ;;
  *)
    echo "usage: $0 plug dongle|headset|both | unplug | burner ok|error|slow" >&2
    exit 2
    ;;
esac
notice
