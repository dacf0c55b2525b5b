#!/usr/bin/env bash
# Retakes the help's pictures of the four pages (help/images/*.png) from the
# real Linux program, driven by the end-to-end harness on emulated devices
# (umockdev) with the stand-in burner, so that the pictures follow the skin and
# the update page shows the version the device reports. Needs the packages of
# scripts/install-deps.sh.
# Usage: bash tools/help/screenshots.sh
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
images="$root/help/images"
cd "$root" || exit 1
cmake --preset linux >/dev/null || exit 1
cmake --build --preset linux --target HT40QUpdater CheckPidVid stage_files fake_burner device_test_bed >/dev/null || exit 1

. "$root/tests/e2e/lib.sh"
e2e_setup linux "$root/build/linux/stage/HT40QUpdater" help_pictures
mkdir -p "$images"

# The window as the owner sees it, without the picture file's own dates.
picture() {
  window_shot "$E2E_SCRATCH/shot.png" || fail "no picture of the $1 page"
  convert "$E2E_SCRATCH/shot.png" -alpha off -strip "$images/$1.png"
  echo "written: help/images/$1.png"
}

burner slow
plug dongle
start_program
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"
park_pointer
picture main

click_control 3
wait_for_page update 20 || fail "Next did not lead to the update page"
choose_file "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
wait_control_state 4 normal 20 || fail "Update was not enabled after the file was chosen"
park_pointer
picture update

click_control 4
wait_for_page updating 20 || fail "Update did not lead to the updating page"
sleep 2
picture updating

wait_control_state 5 normal 60 || fail "the update did not end with the Done button"
wait_for_page success 10 || fail "the update did not end on the success page"
picture success
close_program
