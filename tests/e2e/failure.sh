#!/usr/bin/env bash
# An update that fails, as an owner sees it: the "Update Fail" message box, OK,
# the main page again, and the cause in the log.
#   error:    the burner reports "Error" on its error stream;
#   exitcode: the burner writes nothing and ends with exit code 1;
#   unplug:   the dongle is unplugged for good while the burner runs.
# With "sigchld_ignored" (Linux) the program is started by a parent that ignores
# SIGCHLD, as some launchers do; the program inherits that across exec, and the
# burner's end must still be told as it was.
# Usage: failure.sh linux|wine PATH_TO_STAGED_EXECUTABLE error|exitcode|unplug [sigchld_ignored]
set -u
cause=$3
parent=${4:-}
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" "failure_$cause${parent:+_$parent}"
if [ "$parent" = sigchld_ignored ]; then
  # The parent writes its own process status just before it becomes the program,
  # so that the scenario knows the program was started with SIGCHLD ignored.
  parent_status="$E2E_SCRATCH/parent.status"
  E2E_LAUNCHER=(python3 -c 'import os, shutil, signal, sys
signal.signal(signal.SIGCHLD, signal.SIG_IGN)
shutil.copyfile("/proc/self/status", sys.argv[1])
os.execvp(sys.argv[2], sys.argv[2:])' "$parent_status")
fi
file="$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"

plug dongle
case $cause in
  error) burner error ;;
  exitcode) printf 'seconds=1\nexit=1\n' >"$E2E_INSTALL/burnPy.script" ;;
  *) burner hold ;;
esac
start_program
if [ "$parent" = sigchld_ignored ]; then
  # SIGCHLD (17) is bit 16 of the mask of ignored signals.
  ignored=$(awk '/^SigIgn:/ { print $2 }' "$parent_status" 2>/dev/null)
  [ $((0x${ignored:-0} >> 16 & 1)) -eq 1 ] || fail "the parent did not ignore SIGCHLD when it started the program (SigIgn: $ignored)"
fi
start_dongle_update "$file"

if [ "$cause" = unplug ]; then
  # The burner has been started once the program has logged nothing yet but the
  # stand-in has written its arguments.
  for _ in $(seq 1 100); do [ -s "$E2E_INSTALL/burnPy.args" ] && break; sleep 0.1; done
  [ -s "$E2E_INSTALL/burnPy.args" ] || fail "the burner was not started"
  plug none
  expected="UpdateFall: OnCheckPVID - DevDongle"
elif [ "$cause" = exitcode ]; then
  expected="UpdateFall: RunBurnerWorker - burnPy exit code 1"
else
  expected="UpdateFall: OnTimer-TIMER_TYPE_DONGLE-Error(3-99)"
fi

box=$(wait_for_titled "Corvane HT40Q Updater" 30) || fail "no failure message box appeared"
keep_shot failure-box
mkdir -p "$E2E_ARTIFACTS"
import -display "$DISPLAY" -window root "$E2E_ARTIFACTS/failure-screen.png" 2>/dev/null
wait_for_log "$expected" 10 || fail "the log holds no \"$expected\": $(log_messages)"
xdotool windowactivate "$box" 2>/dev/null || xdotool windowfocus "$box"
sleep 0.3
xdotool key --clearmodifiers Return
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name "^Corvane HT40Q Updater\$" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^Corvane HT40Q Updater\$" >/dev/null 2>&1 && fail "Return did not close the message box"
wait_for_page main 20 || fail "the main page did not come back after the failure"
if [ "$cause" = unplug ]; then
  [ "$(control_state 3)" = disable ] || fail "Next is enabled with the dongle gone"
else
  wait_control_state 3 normal 20 || fail "Next is not enabled with the dongle still attached"
fi
[ "$(log_messages | grep -c '^UpdateFall: ')" -eq 1 ] || fail "more than one failure cause logged: $(log_messages)"
close_program
echo "failure ($E2E_MODE, $cause): passed"
