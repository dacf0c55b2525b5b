#!/usr/bin/env bash
# Builds the updater and starts it from a demo folder (build/demo/) laid out as
# an owner's install, with the stand-in burner of tools/ in place of the real
# one, so that scripts/demo-control.sh can plug devices in and out and choose how
# the burner behaves. The devices are emulated (umockdev): the program's HID
# backend reads their versions and the system's notices tell it of them, on
# Linux through hidraw and udev, under Wine through Wine's HID and USB drivers.
# On Linux the program's own presence library finds them; under Wine the
# stand-in presence library answers instead, since Wine's SetupAPI lists every
# USB device its prefix has ever seen, present or not.
# Usage: scripts/demo.sh [--windows]   (--windows: the Windows build under Wine)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=linux
[ "${1:-}" = --windows ] && mode=windows

if [ -z "${DISPLAY:-}" ]; then
  echo "demo: DISPLAY is not set; the demo needs a graphical display to show its window." >&2
  exit 1
fi

echo "demo: installing what the build needs (scripts/install-deps.sh)"
bash scripts/install-deps.sh
echo "demo: building the $mode preset"
cmake --preset "$mode" >/dev/null
if [ "$mode" = windows ]; then
  cmake --build --preset windows --target HT40QUpdater stage_files TestCheckPidVid fake_burner
  echo "demo: building the device test bed (linux preset)"
  cmake --preset linux >/dev/null
  cmake --build --preset linux --target device_test_bed
else
  cmake --build --preset linux --target HT40QUpdater CheckPidVid stage_files fake_burner device_test_bed
fi

demo="$root/build/demo"
echo "demo: laying out $demo (the staged program and the stand-in burner)"
rm -rf "$demo"
cp -r "build/$mode/stage" "$demo"
if [ "$mode" = windows ]; then
  cp "build/windows/test-tools/CheckPidVid.DLL" "build/windows/test-tools/burnPy.exe" "$demo/"
  program="$demo/HT40QUpdater.exe"
else
  cp "build/linux/test-tools/burnPy" "$demo/"
  program="$demo/HT40QUpdater"
fi
printf 'seconds=5\ntext=Writing done\\r\\n\n' >"$demo/burnPy.script"
mkdir -p "$demo/firmware"
: >"$demo/firmware/HT40Q_6201_V1.0.5_20250101.ef"
: >"$demo/firmware/HT40Q_6202_V2.1.0_20250101.ff"
: >"$demo/firmware/Not_a_firmware.ef"
echo "$mode" >"$demo/demo-mode"
echo "demo: nothing is attached; the burner takes 5 s and succeeds"
echo "demo: firmware files to choose are in $demo/firmware"
echo "demo: in another terminal: scripts/demo-control.sh plug dongle|headset|both, unplug, burner ok|error|slow"

echo "demo: starting the device test bed (emulated USB devices, build/demo/devices)"
mkdir -p "$demo/devices"
TMPDIR="$demo/devices" build/linux/test-tools/device_test_bed serve "$demo/devices" &
test_bed=$!
trap 'kill "$test_bed" 2>/dev/null; wait "$test_bed"' EXIT
for _ in $(seq 1 100); do [ -s "$demo/devices/root" ] && break; sleep 0.1; done
UMOCKDEV_DIR=$(cat "$demo/devices/root")
export UMOCKDEV_DIR

if [ "$mode" = windows ]; then
  export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$HOME/.wine-ht40q-demo}"
  echo "demo: readying the prefix (DejaVu Sans for Arial, Wine's HID bus driver on udev)"
  bash tests/e2e/wine_prefix.sh "$WINEPREFIX" || exit 1
  echo "demo: starting $program under Wine (prefix $WINEPREFIX); log: $WINEPREFIX/drive_c/LOG/"
  LD_PRELOAD=libumockdev-preload.so.0 wine "$program"
else
  echo "demo: starting $program; log: ${XDG_STATE_HOME:-$HOME/.local/state}/LOG/"
  LD_PRELOAD=libumockdev-preload.so.0 "$program"
fi
