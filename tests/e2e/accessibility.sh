#!/usr/bin/env bash
# What Orca finds over AT-SPI on each page of a dongle update: the window and,
# below its drawing surface, one object per text and visible button or progress
# bar, with role, name, description, heading level, states, extents, the "click"
# action and the progress value; and the events that tell a reader of a new
# page and a focus move, and none of the progress bar's value. Next, Update and Done are pressed through
# their "click" action, the file button with the keyboard.
# Usage: accessibility.sh linux PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" accessibility
# A session bus of the program's user, on which the accessibility bus is started
# on demand; the reader's checks run as that user too, from a copy the user can reach.
start_session_bus
cp "$E2E_HERE/atspi_check.py" "$E2E_SCRATCH/"
# Debian's own Python, which python3-pyatspi installs into.
check() { as_program_user /usr/bin/python3 "$E2E_SCRATCH/atspi_check.py" "$@"; }

"${E2E_AS_USER[@]}" /usr/bin/python3 "$E2E_SCRATCH/atspi_check.py" listen "$E2E_SCRATCH/events" 2>"$E2E_SCRATCH/listen.err" &
listener=$!
trap 'kill $listener 2>/dev/null; e2e_teardown' EXIT
for _ in $(seq 1 100); do grep -q listening "$E2E_SCRATCH/events" 2>/dev/null && break; sleep 0.1; done
grep -q listening "$E2E_SCRATCH/events" || fail "the AT-SPI listener did not start: $(cat "$E2E_SCRATCH/listen.err")"

# Waits for an event line "type|role|name|detail|child's role|child's name" that
# holds each of the given fixed texts.
events_of() {
  local lines
  lines=$(cat "$E2E_SCRATCH/events")
  for text in "$@"; do lines=$(grep -F -- "$text" <<<"$lines"); done
  [ -n "$lines" ]
}
wait_event() {
  for _ in $(seq 1 50); do events_of "$@" >/dev/null && return 0; sleep 0.1; done
  return 1
}

burner slow
plug dongle
start_program
park_pointer
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"
check expect main || fail "the main page over AT-SPI"

check press Next || fail "Next's click action failed"
wait_for_page update 20 || fail "Next's click action did not lead to the update page"
check expect update || fail "the update page over AT-SPI"
wait_event "object:children-changed:add|filler|" "|heading|USB Dongle" || fail "no children-changed event for the update page's texts"

timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
# The new page's file button has taken the focus: Update cannot take it yet.
wait_event "object:state-changed:focused|push button|Firmware file|1|" ||
  fail "no focus event for the file button"
xdotool key --clearmodifiers space
wait_for_file_dialog 30 >/dev/null || fail "the file button opened no file dialog"
# Behind the file dialog every button reads disabled, and a reader's click opens
# no second dialog (the bridge answers a click before it runs, so only what
# follows it tells).
check expect update_behind_dialog || fail "the update page behind the file dialog over AT-SPI"
check press "Firmware file"
sleep 1
[ "$(other_windows | wc -l)" -eq 1 ] || fail "a second window opened behind the file dialog: $(other_windows | wc -l)"
answer_file_dialog "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
check expect update_chosen || fail "the update page with the chosen file over AT-SPI"

check press Update || fail "Update's click action failed"
wait_for_page updating 20 || fail "Update's click action did not lead to the updating page"
check expect updating || fail "the updating page over AT-SPI"

wait_control_state 5 normal 60 || fail "the update did not end with the Done button"
check expect success || fail "the success page over AT-SPI"
# The progress bar's value is read when asked, never pushed: readers speak a
# pushed value besides the tenths the program announces.
events_of "object:property-change:accessible-value|progress bar|" >/dev/null &&
  fail "the progress bar pushed its value"
wait_event "object:state-changed:focused|push button|Done|1|" || fail "no focus event for Done"

check press Done || fail "Done's click action failed"
wait_for_page main 20 || fail "Done's click action did not lead back to the main page"
wait_control_state 3 normal 20 || fail "Next is not enabled on the main page with the dongle attached"
check expect main || fail "the main page over AT-SPI after Done"

close_program
echo "accessibility ($E2E_MODE): passed"
