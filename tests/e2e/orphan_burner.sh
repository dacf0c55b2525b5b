#!/usr/bin/env bash
# A program killed in the middle of a flash leaves its burner writing the
# device. A copy started then opens as usual, but its Update never puts a second
# burner on the device: it fails with the cause until the first burner has ended,
# and then works.
# Usage: orphan_burner.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" orphan_burner
file="$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"

plug dongle
# The burner writes and ends only once the test lets it.
printf 'after=burner.go\ntext=Writing done\\r\\n\nmarker=burnPy.finished\n' >"$E2E_INSTALL/burnPy.script"
start_program
start_dongle_update "$file"
for _ in $(seq 1 100); do [ -s "$E2E_INSTALL/burnPy.args" ] && break; sleep 0.1; done
[ -s "$E2E_INSTALL/burnPy.args" ] || fail "the burner was not started"

# The program dies as a crash or a kill from the task manager ends it. It is the
# process the background job started (under Wine, the Windows process itself).
program=$(pgrep -P "$E2E_PID")
[ -n "$program" ] || fail "the program's process was not found"
kill -KILL $program
wait_for_exit "$E2E_PID" 30 || fail "the program outlived SIGKILL"
E2E_PID=
[ "$(window_count)" -eq 0 ] || fail "the killed program's window is still there"
[ -f "$E2E_INSTALL/burnPy.finished" ] && fail "the burner ended with the program"

# burnPy.script is read at the burner's start: the next one, if any, writes at once.
printf 'text=Writing done\\r\\n\n' >"$E2E_INSTALL/burnPy.script"
start_program
# The refusal comes at once: the updating page may be covered by it before it is seen.
press_update_with "$file"
box=$(wait_for_titled "Corvane HT40Q Updater" 30) || fail "Update beside the running burner showed no message"
wait_for_log "UpdateFall: StartBurner - an earlier burnPy still runs" 10 ||
  fail "the log holds no cause: $(log_messages | tail -n 5)"
runs=$(tr -d '\r' <"$E2E_INSTALL/burnPy.args" | grep -c '^-V$')
[ "$runs" -eq 1 ] || fail "$runs burners were started"
xdotool windowactivate "$box" 2>/dev/null || xdotool windowfocus "$box"
sleep 0.3
xdotool key --clearmodifiers Return
wait_for_page main 20 || fail "the main page did not come back after the refusal"

# Once the burner has ended, the update runs.
: >"$E2E_INSTALL/burner.go"
for _ in $(seq 1 600); do [ -f "$E2E_INSTALL/burnPy.finished" ] && break; sleep 0.1; done
[ -f "$E2E_INSTALL/burnPy.finished" ] || fail "the first burner did not end"
# Under Wine the burner's process id is a Windows one: its Linux process is the
# burnPy.exe of this scenario's prefix (other scenarios may run theirs beside it).
burner_gone() {
  local pid
  if [ "$E2E_MODE" = linux ]; then
    ! kill -0 "$(cat "$E2E_INSTALL/burnPy.pid")" 2>/dev/null
    return
  fi
  for pid in $(pgrep -f 'burnPy\.exe'); do
    grep -qasF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" && return 1
  done
  return 0
}
for _ in $(seq 1 300); do burner_gone && break; sleep 0.1; done
burner_gone || fail "the first burner did not go"
start_dongle_update "$file"
wait_for_page success 60 || fail "the update after the first burner had ended did not succeed: $(log_messages | tail -n 5)"
runs=$(tr -d '\r' <"$E2E_INSTALL/burnPy.args" | grep -c '^-V$')
[ "$runs" -eq 2 ] || fail "$runs burners were started"
close_program
echo "orphan burner ($E2E_MODE): passed"
