#!/usr/bin/env bash
# Clicks as the GTK window host hands them to the core: a double click is one
# press and one double press, and a triple click adds a plain press, as Windows
# reports them (the buttons ignore a double press, so each click commands once).
# Usage: clicks.sh PATH_TO_CLICK_PROBE
set -u
. "$(dirname "$0")/lib.sh"
E2E_SCRATCH=$(mktemp -d /tmp/ht40q-e2e-XXXXXX)
trap '[ -n "${probe:-}" ] && kill "$probe" 2>/dev/null; stop_display; rm -rf "$E2E_SCRATCH"' EXIT
start_display

"$1" >"$E2E_SCRATCH/presses" 2>/dev/null &
probe=$!
E2E_TITLE="click probe"
E2E_WINDOW=$(wait_for_titled "$E2E_TITLE" 30) || fail "the probe showed no window"
window_origin
move_pointer $((E2E_WX + 100)) $((E2E_WY + 60))
sleep 0.3
xdotool click --repeat 2 --delay 60 1
# Longer than any double-click time, so the next click starts afresh.
sleep 1.5
xdotool click --repeat 3 --delay 60 1
sleep 0.5
timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
xdotool key --clearmodifiers alt+F4
wait_for_exit "$probe" 10 || fail "the probe did not close"
probe=
expected="press
double press
press
double press
press"
[ "$(cat "$E2E_SCRATCH/presses")" = "$expected" ] || fail "presses seen: $(tr '\n' '|' <"$E2E_SCRATCH/presses")"
echo "clicks: passed"
