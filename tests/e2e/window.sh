#!/usr/bin/env bash
# The window as a person handles it: it has the program's icon for the taskbar,
# Escape and Return do nothing (not even with
# Next enabled and focused), a press in the top strip (y < 48) drags the window
# and one just below does not, Alt+F4 closes.
# Usage: window.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" window

plug dongle
start_program
has_icon() { xprop -id "$E2E_WINDOW" _NET_WM_ICON 2>/dev/null | grep -q "Icon ("; }
for _ in $(seq 1 50); do has_icon && break || sleep 0.1; done
has_icon || fail "the window has no icon for the taskbar"
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"
timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
# The dongle found, Next has the focus: Return does not press it.
xdotool key --clearmodifiers Escape Return
sleep 0.5
kill -0 "$E2E_PID" 2>/dev/null || fail "Escape or Return closed the window"
wait_for_page main 5 || fail "Escape or Return left the main page"

# Presses at window y, pointer moved by (60, 40) while held: prints the move.
drag_from() {
  local y=$1 x0 y0
  window_origin
  x0=$E2E_WX y0=$E2E_WY
  move_pointer $((E2E_WX + 300)) $((E2E_WY + y))
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for step in 1 2 3 4; do
    move_pointer $((x0 + 300 + 15 * step)) $((y0 + y + 10 * step))
    sleep 0.1
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
  window_origin
  echo "$((E2E_WX - x0)) $((E2E_WY - y0))"
}

read -r dx dy <<<"$(drag_from 47)"
[ "$dx" -eq 60 ] && [ "$dy" -eq 40 ] || fail "a drag from y = 47 moved the window by ($dx, $dy), not (60, 40)"
read -r dx dy <<<"$(drag_from 48)"
[ "$dx" -eq 0 ] && [ "$dy" -eq 0 ] || fail "a drag from y = 48 moved the window by ($dx, $dy)"
wait_for_page main 5 || fail "the main page is not painted after the drag"

close_program
echo "window ($E2E_MODE): passed"
