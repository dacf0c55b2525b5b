#!/usr/bin/env bash
# The window on a screen of another density than 96 DPI: 2x on Linux
# (GDK_SCALE=2), 1.5x under Wine (the prefix's LogPixels at 144). The window is
# the scaled background's size; the main page matches its reference taken at that
# density, and its texts are drawn at it, not enlarged from a 96-DPI frame; a
# press at a logical point presses the control that lies there at 96 DPI, and
# one device pixel beside it does not.
# Usage: scale.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" scale

if [ "$E2E_MODE" = wine ]; then
  E2E_SCALE=1.5 tag=1.5x
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    fail "the prefix's resolution could not be set"
  wineserver -w
else
  E2E_SCALE=2 tag=2x
  export GDK_SCALE=2
fi

plug dongle
run_program >"$E2E_SCRATCH/program.out" 2>&1 &
E2E_PID=$!
E2E_WINDOW=$(wait_for_titled "$E2E_TITLE" 120) || fail "the program showed no window"
# The window comes up at the dialog template's size; the skin load gives it the background's.
for _ in $(seq 1 300); do
  window_origin
  [ "$E2E_WW" -eq "$(device_pixel 599)" ] && [ "$E2E_WH" -eq "$(device_pixel 399)" ] && break
  sleep 0.1
done
[ "$E2E_WW" -eq "$(device_pixel 599)" ] && [ "$E2E_WH" -eq "$(device_pixel 399)" ] ||
  fail "the window is ${E2E_WW}x${E2E_WH} at $tag, not $(device_pixel 599)x$(device_pixel 399)"
wait_for_page "main@$tag" 30 || fail "the main page at $tag does not match its reference"

# The main page's instructions: drawn at this density they match the reference
# taken at it, and differ from the 96-DPI page enlarged by a toolkit's filter.
read -r x y w h <<<"32 110 540 134"
crop="$(($(device_pixel $((x + w))) - $(device_pixel "$x")))x$(($(device_pixel $((y + h))) - $(device_pixel "$y")))+$(device_pixel "$x")+$(device_pixel "$y")"
window_shot "$E2E_SCRATCH/shot.png"
convert "$E2E_SCRATCH/shot.png" -crop "$crop" +repage "$E2E_SCRATCH/text.png"
convert "$E2E_REFERENCE/main@$tag.png" -crop "$crop" +repage "$E2E_SCRATCH/text-reference.png"
convert "$E2E_REFERENCE/main.png" -filter Triangle -resize "$(device_pixel 599)x$(device_pixel 399)!" -crop "$crop" +repage \
  "$E2E_SCRATCH/text-enlarged.png"
same=$(pixels_differing "$E2E_SCRATCH/text.png" "$E2E_SCRATCH/text-reference.png" 15) || fail "the texts could not be compared"
enlarged=$(pixels_differing "$E2E_SCRATCH/text.png" "$E2E_SCRATCH/text-enlarged.png" 15) ||
  fail "the texts could not be compared with the enlarged page"
[ "$same" -le 20 ] || fail "the texts at $tag differ from their reference in $same pixels"
[ "$enlarged" -ge 400 ] || fail "the texts at $tag look like the 96-DPI page enlarged (only $enlarged pixels differ)"

# Next lies at (444, 306) and is 140 x 40. One device pixel left of it is the
# logical pixel beside it: nothing happens. Its logical centre presses it, and
# the update page shows the disabled Update button in its place.
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached: $(control_state 3)"
press_at_device $(($(device_pixel 444) - 1)) "$(device_pixel 326)"
sleep 0.5
[ "$(control_state 3)" = normal ] || fail "a press beside Next at $tag left the main page"
click_at 514 326
wait_control_state 4 disable 20 || fail "a press on Next's centre at $tag did not lead to the update page"

close_program
echo "scale ($E2E_MODE): passed"
