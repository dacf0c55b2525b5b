#!/usr/bin/env bash
# Controls the demo started by scripts/demo.sh: which devices are attached, and
# how the stand-in burner behaves. The device test bed plugs and unplugs
# emulated devices, which the system tells the running program of (under Wine
# with WM_DEVICECHANGE from Wine's drivers); under Wine the stand-in presence
# library's answer is changed first.
# Usage: scripts/demo-control.sh plug dongle|headset|both
#        scripts/demo-control.sh unplug
#        scripts/demo-control.sh burner ok|error|slow
set -euo pipefail
cd "$(dirname "$0")/.."
demo="$(pwd)/build/demo"
[ -f "$demo/demo-mode" ] || { echo "demo-control: no demo folder; start scripts/demo.sh first" >&2; exit 1; }
mode=$(cat "$demo/demo-mode")
state="$demo/CheckPidVid.state"

# Attaches exactly the devices named: none, dongle, headset or both.
attach() {
  if [ "$mode" = windows ]; then
    case $1 in
      none) rm -f "$state" ;;
      dongle) printf '3a61:000e\n' >"$state" ;;
      headset) printf '3a61:000d\n' >"$state" ;;
      both) printf '3a61:000e\n3a61:000d\n' >"$state" ;;
    esac
  fi
  build/linux/test-tools/device_test_bed "$demo/devices" attach "$1"
}

case "${1:-} ${2:-}" in
  "plug dongle") attach dongle; echo "demo-control: the dongle (3a61:000e) is attached" ;;
  "plug headset") attach headset; echo "demo-control: the headset (3a61:000d) is attached" ;;
  "plug both") attach both; echo "demo-control: the dongle (3a61:000e) and the headset (3a61:000d) are attached" ;;
  "unplug "*) attach none; echo "demo-control: nothing is attached" ;;
  "burner ok")
    printf 'seconds=5\ntext=Writing done\\r\\n\n' >"$demo/burnPy.script"
    echo "demo-control: the burner takes 5 s and succeeds"
    ;;
  "burner slow")
    printf 'seconds=60\ntext=Writing done\\r\\n\n' >"$demo/burnPy.script"
    echo "demo-control: the burner takes 60 s and succeeds (time to unplug during an update)"
    ;;
  "burner error")
    printf 'seconds=3\ntext=Error: no answer from the device\\r\\n\n' >"$demo/burnPy.script"
    echo "demo-control: the burner takes 3 s and reports \"Error\""
    ;;
  *)
    echo "usage: $0 plug dongle|headset|both | unplug | burner ok|error|slow" >&2
    exit 2
    ;;
esac
