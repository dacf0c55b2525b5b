#!/usr/bin/env bash
# Measures, with the end-to-end harness (not run by the tests), the median of 5 runs of
#   start:  from the program's start to its painted main page on the screen (a
#           pixel of the skin's title bar logo appears in the window);
#   notice: from the device-change notice to the Next button showing enabled.
# Usage: measure.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" measure
runs=5

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# The colour of the logo's centre in the skin picture, as the window shows it.
logo=$(pixel_of "$E2E_SKIN/logo.png" 14 14)
painted() {
  local id X Y WIDTH HEIGHT WINDOW SCREEN
  id=$(xdotool search --onlyvisible --name "^${E2E_TITLE}\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" -gt 100 ] || return 1
  colours_close "$(import -display "$DISPLAY" -window root -crop 1x1+$((X + 28))+$((Y + 24)) +repage txt:- 2>/dev/null |
    sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p')" "$logo"
}

starts=() notices=()
for run in $(seq 1 $runs); do
  plug none
  t0=$(now_ms)
  run_program >"$E2E_SCRATCH/program.out" 2>&1 &
  E2E_PID=$!
  until painted; do sleep 0.01; done
  starts+=($(($(now_ms) - t0)))
  E2E_WINDOW=$(wait_for_titled "$E2E_TITLE" 10)
  wait_control_state 3 disable 20 || fail "Next not disabled"
  plug dongle
  t0=$(now_ms)
  device_notice
  until [ "$(control_state 3)" = normal ]; do :; done
  notices+=($(($(now_ms) - t0)))
  close_program
  echo "run $run: start ${starts[-1]} ms, notice ${notices[-1]} ms"
done
echo "$E2E_MODE: start to painted main page, median of $runs: $(printf '%s\n' "${starts[@]}" | median) ms"
echo "$E2E_MODE: device notice to Next enabled, median of $runs: $(printf '%s\n' "${notices[@]}" | median) ms"
