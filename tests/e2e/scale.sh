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
  factor=1.5 tag=1.5x
  # The prefix is shared with the other scenarios: its resolution goes back to the default at the end.
  trap 'wine reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null 2>&1; e2e_teardown' EXIT
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    fail "the prefix's resolution could not be set"
  wineserver -w
else
  factor=2 tag=2x
  export GDK_SCALE=2
fi

# A logical coordinate on the device: rounded to the nearest device pixel, as the program maps its edges.
dev() { awk -v v="$1" -v f="$factor" 'BEGIN { printf "%d", int(v * f + 0.5) }'; }

# The page's masks (x y w h) on the device.
scaled_masks() {
  local x y w h
  while read -r x y w h; do
    [ -n "$x" ] && echo "$(dev "$x") $(dev "$y") $(($(dev $((x + w))) - $(dev "$x"))) $(($(dev $((y + h))) - $(dev "$y")))"
  done <<<"$(page_masks "$1")"
}

scaled_masked() {
  local draw=() x y w h
  while read -r x y w h; do
    [ -n "$x" ] && draw+=(-draw "rectangle $x,$y,$((x + w - 1)),$((y + h - 1))")
  done <<<"$(scaled_masks "$1")"
  convert "$2" -fill magenta "${draw[@]}" "$3"
}

# Waits until the window shows PAGE as its reference at this density shows it
# (E2E_WRITE_REFERENCES=1 writes a missing reference instead).
wait_for_scaled_page() {
  local page=$1 end=$((SECONDS + $2)) reference="$E2E_REFERENCE/$1@$tag.png" shot="$E2E_SCRATCH/scaled.png" diff=?
  if [ "${E2E_WRITE_REFERENCES:-0}" = 1 ] && [ ! -f "$reference" ]; then
    sleep 2
    window_shot "$reference"
    echo "reference written: $reference"
    return 0
  fi
  [ -f "$reference" ] || { echo "no reference picture $reference" >&2; return 1; }
  while [ $SECONDS -le $end ]; do
    if window_shot "$shot" && scaled_masked "$page" "$shot" "$E2E_SCRATCH/sa.png" &&
      scaled_masked "$page" "$reference" "$E2E_SCRATCH/sb.png" &&
      diff=$(pixels_differing "$E2E_SCRATCH/sa.png" "$E2E_SCRATCH/sb.png" 15 2>"$E2E_SCRATCH/scaled.err"); then
      [ "$diff" -le "$(dev "$(dev "$E2E_PAGE_TOLERANCE")")" ] && return 0
    fi
    sleep 0.2
  done
  mkdir -p "$E2E_ARTIFACTS"
  cp "$shot" "$E2E_ARTIFACTS/expected-$page@$tag.png" 2>/dev/null
  echo "the window differs from the $page page at $tag in $diff pixels $(cat "$E2E_SCRATCH/scaled.err")" >&2
  return 1
}

# A control's state as control_state reads it, at this density.
scaled_control_state() {
  local name x y w h seen state
  read -r name x y w h <<<"$(main_entry "$1")"
  window_shot "$E2E_SCRATCH/state.png"
  seen=$(pixel_of "$E2E_SCRATCH/state.png" "$(dev $((x + 8)))" "$(dev $((y + h / 2)))")
  for state in normal disable over down; do
    colours_close "$seen" "$(pixel_of "$E2E_SKIN/${name}_$state.png" 8 $((h / 2)))" && { echo "$state"; return; }
  done
  echo "unknown($seen)"
}

# Presses and releases the left button at a device point of the window.
press_at_device() {
  window_origin
  move_pointer $((E2E_WX + $1)) $((E2E_WY + $2))
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.5
}

plug dongle
run_program >"$E2E_SCRATCH/program.out" 2>&1 &
E2E_PID=$!
E2E_WINDOW=$(wait_for_titled "$E2E_TITLE" 120) || fail "the program showed no window"
# The window comes up at the dialog template's size; the skin load gives it the background's.
for _ in $(seq 1 300); do
  window_origin
  [ "$E2E_WW" -eq "$(dev 599)" ] && [ "$E2E_WH" -eq "$(dev 399)" ] && break
  sleep 0.1
done
[ "$E2E_WW" -eq "$(dev 599)" ] && [ "$E2E_WH" -eq "$(dev 399)" ] ||
  fail "the window is ${E2E_WW}x${E2E_WH} at $tag, not $(dev 599)x$(dev 399)"
wait_for_scaled_page main 30 || fail "the main page at $tag does not match its reference"

# The main page's instructions: drawn at this density they match the reference
# taken at it, and differ from the 96-DPI page enlarged by a toolkit's filter.
read -r x y w h <<<"32 110 540 134"
crop="$(($(dev $((x + w))) - $(dev "$x")))x$(($(dev $((y + h))) - $(dev "$y")))+$(dev "$x")+$(dev "$y")"
window_shot "$E2E_SCRATCH/shot.png"
convert "$E2E_SCRATCH/shot.png" -crop "$crop" +repage "$E2E_SCRATCH/text.png"
convert "$E2E_REFERENCE/main@$tag.png" -crop "$crop" +repage "$E2E_SCRATCH/text-reference.png"
convert "$E2E_REFERENCE/main.png" -filter Triangle -resize "$(dev 599)x$(dev 399)!" -crop "$crop" +repage \
  "$E2E_SCRATCH/text-enlarged.png"
same=$(pixels_differing "$E2E_SCRATCH/text.png" "$E2E_SCRATCH/text-reference.png" 15) || fail "the texts could not be compared"
enlarged=$(pixels_differing "$E2E_SCRATCH/text.png" "$E2E_SCRATCH/text-enlarged.png" 15) ||
  fail "the texts could not be compared with the enlarged page"
[ "$same" -le 20 ] || fail "the texts at $tag differ from their reference in $same pixels"
[ "$enlarged" -ge 400 ] || fail "the texts at $tag look like the 96-DPI page enlarged (only $enlarged pixels differ)"

# Next lies at (444, 306) and is 140 x 40. One device pixel left of it is the
# logical pixel beside it: nothing happens. Its logical centre presses it, and
# the update page shows the disabled Update button in its place.
wait_for_scaled_control() {
  local end=$((SECONDS + $3))
  while [ $SECONDS -le $end ]; do
    [ "$(scaled_control_state "$1")" = "$2" ] && return 0
    sleep 0.2
  done
  return 1
}
wait_for_scaled_control 3 normal 20 || fail "Next was not enabled with the dongle attached: $(scaled_control_state 3)"
press_at_device $(($(dev 444) - 1)) "$(dev 326)"
[ "$(scaled_control_state 3)" = normal ] || fail "a press beside Next at $tag left the main page"
press_at_device "$(dev 514)" "$(dev 326)"
wait_for_scaled_control 4 disable 20 || fail "a press on Next's centre at $tag did not lead to the update page"

close_program
echo "scale ($E2E_MODE): passed"
