#!/usr/bin/env bash
# A whole update as an owner does it: the device is plugged in while the main
# page shows, Next, the file chosen in the system's file dialog, Update, the
# progress moving, the success page, Done back to the main page.
# Usage: update.sh linux|wine PATH_TO_STAGED_EXECUTABLE dongle|headset|both
set -u
device=$3
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" "update_$device"

# The pages show the device's picture and name: the headset's have references of their own.
case $device in
  dongle) file="$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef" pid=0x000e shown= ;;
  *) file="$E2E_FIRMWARE/HT40Q_6202_V2.1.0_20250101.ff" pid=0x000d shown=_headset ;;
esac

burner slow
start_program
[ "$(control_state 3)" = disable ] || fail "Next is not disabled with nothing attached: $(control_state 3)"

plug "$device"
wait_control_state 3 normal 20 || fail "Next was not enabled after the $device was plugged in: $(control_state 3)"
control_has_caption 3 normal || fail "the Next button shows no caption"

click_control 3
wait_for_page "update$shown" 20 || fail "Next did not lead to the update page of the $device"
keep_shot update
[ "$(control_state 4)" = disable ] || fail "Update is enabled before a file was chosen: $(control_state 4)"

choose_file "$file"
wait_control_state 4 normal 20 || fail "Update was not enabled after $file was chosen: $(control_state 4)"

click_control 4
wait_for_page "updating$shown" 20 || fail "Update did not lead to the updating page"
# The progress moves while the burner runs: the percentage changes.
percent() { window_shot "$E2E_SCRATCH/p.png" && convert "$E2E_SCRATCH/p.png" -crop 66x28+36+202 +repage "$1"; }
percent "$E2E_SCRATCH/p1.png"
moved=0
for _ in $(seq 1 40); do
  sleep 0.1
  percent "$E2E_SCRATCH/p2.png"
  d=$(pixels_differing "$E2E_SCRATCH/p1.png" "$E2E_SCRATCH/p2.png" 15) || fail "the percentage could not be compared"
  [ "$d" -gt 20 ] && { moved=1; break; }
done
[ "$moved" = 1 ] || fail "the percentage did not change during the update"
keep_shot updating

wait_control_state 5 normal 60 || fail "the update did not end with the Done button"
wait_for_page "success$shown" 10 || fail "the update did not end on the success page"
keep_shot success
control_has_caption 5 normal || fail "the Done button shows no caption"

# The burner's whole argument vector, the chosen file's path as the program sees it included.
path=$file
[ "$E2E_MODE" = wine ] && path=$(winepath -w "$file" 2>/dev/null)
args=$(tr -d '\r' <"$E2E_INSTALL/burnPy.args" | tr '\n' '|')
[ "$args" = "-V|0x3a61|-P|$pid|$path||" ] || fail "the burner was started with: $args (expected the file $path)"
log_messages | grep -q "^burnPy -V 0x3a61 -P $pid \".*${file##*/}\"->>>> Writing done" || fail "no burner line in the log: $(log_messages)"

click_control 5
wait_for_page main 20 || fail "Done did not lead back to the main page"
wait_control_state 3 normal 20 || fail "Next is not enabled on the main page with the $device attached"

close_program
echo "update ($E2E_MODE, $device): passed"
