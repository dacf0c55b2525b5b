#!/usr/bin/env bash
# Closing the program while the burner runs never stops the flash: the window
# goes, the program stays until the burner has ended and logs its result, and a
# copy started meanwhile says why nothing opens and ends, so no second burner
# ever runs on the device. The burner can still write its error stream all the while (it leaves
# a marker file only when every write succeeded).
# Usage: close_during_update.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" close_during_update
file="$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"

plug dongle
# The burner writes and ends only once the test lets it.
printf 'after=burner.go\ntext=Writing done\\r\\n\nmarker=burnPy.finished\n' >"$E2E_INSTALL/burnPy.script"
start_program
first=$E2E_PID
start_dongle_update "$file"
for _ in $(seq 1 100); do [ -s "$E2E_INSTALL/burnPy.args" ] && break; sleep 0.1; done
[ -s "$E2E_INSTALL/burnPy.args" ] || fail "the burner was not started"

xdotool windowfocus "$E2E_WINDOW" 2>/dev/null
xdotool key --clearmodifiers alt+F4
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name "^$E2E_TITLE\$" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^$E2E_TITLE\$" >/dev/null 2>&1 && fail "Alt+F4 did not close the window"
wait_for_log "STEP CloseDuringUpdate - waiting for burnPy to end" 10 || fail "the closed program did not wait for the burner: $(log_messages)"
kill -0 "$first" 2>/dev/null || fail "the program ended while its burner ran"

# A copy started now tells the owner why nothing opens, ends, and starts nothing.
run_program >"$E2E_SCRATCH/second.out" 2>&1 &
second=$!
box=$(wait_for_titled "Corvane HT40Q Updater" 60) || fail "a copy started during the burn said nothing"
mkdir -p "$E2E_ARTIFACTS"
import -display "$DISPLAY" -window root "$E2E_ARTIFACTS/still-writing-screen.png" 2>/dev/null
xdotool windowactivate "$box" 2>/dev/null || xdotool windowfocus "$box"
sleep 0.3
xdotool key --clearmodifiers Return
wait_for_exit "$second" 60 || fail "a copy started during the burn did not end"
[ "$(window_count)" -eq 0 ] || fail "a copy started during the burn opened a window"
[ "$(log_messages | tail -n 1)" = "STEP-ExitInstance()-End" ] || fail "log after the second start: $(log_messages | tail -n 3)"
runs=$(tr -d '\r' <"$E2E_INSTALL/burnPy.args" | grep -c '^-V$')
[ "$runs" -eq 1 ] || fail "$runs burners were started"

: >"$E2E_INSTALL/burner.go"
wait_for_exit "$first" 60 || fail "the program did not end after its burner"
[ -f "$E2E_INSTALL/burnPy.finished" ] || fail "the burner could not write to its error stream to the end"
log_messages | grep -q "^burnPy -V 0x3a61 -P 0x000e \".*${file##*/}\"->>>> Writing done" ||
  fail "the burner's result was not logged: $(log_messages | tail -n 6)"
[ "$(log_messages | tail -n 3 | tr '\n' '|')" = "STEP CreateDlg -End|Instance End|STEP-ExitInstance()-End|" ] ||
  fail "log after the burner ended: $(log_messages | tail -n 5)"

# With the burner done, the program starts as usual.
start_program
close_program
echo "close during update ($E2E_MODE): passed"
