#!/usr/bin/env bash
# Start and stop as an owner sees them: the painted main page with Next disabled
# while nothing is attached, a second copy (on Linux one started without the
# session's runtime folder) shows nothing and writes one line,
# Escape and Return leave the window open, Alt+F4 closes, and the log holds the
# steps in order.
# Usage: start_stop.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" start_stop

plug none
start_program
first=$E2E_PID
[ "$(control_state 3)" = disable ] || fail "Next is not disabled with nothing attached: $(control_state 3)"
[ "$E2E_WW" -eq 599 ] && [ "$E2E_WH" -eq 399 ] || fail "the window is ${E2E_WW}x${E2E_WH}, not 599x399"
[ "$(xdotool getwindowname "$E2E_WINDOW")" = "$E2E_TITLE" ] || fail "the window's caption is wrong"

# A second copy while the first runs: no second window, one line, exit code 0.
# On Linux it starts as from a plain shell, without the session's runtime
# folder: one copy per user whatever the environment.
if [ "$E2E_MODE" = wine ]; then
  run_program >"$E2E_SCRATCH/second.out" 2>&1 &
else
  (unset XDG_RUNTIME_DIR && run_program) >"$E2E_SCRATCH/second.out" 2>&1 &
fi
second=$!
wait_for_exit "$second" 120 || fail "the second copy did not end by itself"
[ "$E2E_EXIT" -eq 0 ] || fail "the second copy exited with $E2E_EXIT"
[ "$(window_count)" -eq 1 ] || fail "a second window appeared"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"
[ "$(log_messages)" = "STEP CreateDlg
STEP-ExitInstance()-End" ] || fail "log after the second copy: $(log_messages)"

# Escape and Return leave the window open.
timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
xdotool key --clearmodifiers Escape Return
sleep 0.5
kill -0 "$first" 2>/dev/null || fail "Escape or Return closed the window"

# Alt+F4 is the system close.
close_program
[ "$E2E_EXIT" -eq 0 ] || fail "the first copy exited with $E2E_EXIT"
expected="STEP CreateDlg
STEP-ExitInstance()-End
STEP CreateDlg -End
Instance End
STEP-ExitInstance()-End"
[ "$(log_messages)" = "$expected" ] || fail "log after closing: $(log_messages)"

# Once the first copy has ended, a new copy starts normally.
start_program
close_program
[ "$(log_messages | tail -n 4 | tr '\n' '|')" = "STEP CreateDlg|STEP CreateDlg -End|Instance End|STEP-ExitInstance()-End|" ] ||
  fail "log of the new copy: $(log_messages)"
echo "start_stop ($E2E_MODE): passed"
