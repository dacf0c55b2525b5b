#!/usr/bin/env bash
# Start and stop as an owner sees them: the window appears, a second copy shows
# nothing and writes one line, Alt+F4 closes, and the log holds the steps in order.
# Usage: start_stop.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
mode=$1
staged=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

scratch=$(mktemp -d /tmp/ht40q-e2e-XXXXXX)
E2E_ARTIFACTS="$(dirname "$staged")/../e2e-artifacts/start_stop"
rm -rf "$E2E_ARTIFACTS"
trap 'stop_display; rm -rf "$scratch"' EXIT

# The owner's install: the executable and what lies beside it, in a folder with a blank in its name.
install="$scratch/Corvane Updater"
cp -r "$(dirname "$staged")" "$install"
program="$install/$(basename "$staged")"

if [ "$mode" = wine ]; then
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX="${E2E_WINEPREFIX:-$HOME/.wine-ht40q-tests}"
  E2E_LOG="$WINEPREFIX/drive_c/LOG/$E2E_TITLE.log"
  run() { wine "$program"; }
else
  export XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  E2E_LOG="$XDG_STATE_HOME/LOG/$E2E_TITLE.log"
  run() { "$program"; }
fi
rm -f "$E2E_LOG"

start_display
[ "$mode" = wine ] && { wineboot -i >/dev/null 2>&1; wineserver -w; }

run >"$scratch/first.out" 2>&1 &
first=$!
window=$(wait_for_window 120) || fail "the first copy showed no window"

# A second copy while the first runs: no second window, one line, exit code 0.
run >"$scratch/second.out" 2>&1 &
second=$!
wait_for_exit "$second" 120 || fail "the second copy did not end by itself"
[ "$E2E_EXIT" -eq 0 ] || fail "the second copy exited with $E2E_EXIT"
[ "$(window_count)" -eq 1 ] || fail "a second window appeared"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"
[ "$(log_messages)" = "STEP CreateDlg
STEP-ExitInstance()-End" ] || fail "log after the second copy: $(log_messages)"

# Escape and Return leave the window open.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --clearmodifiers Escape Return
sleep 0.5
kill -0 "$first" 2>/dev/null || fail "Escape or Return closed the window"

# Alt+F4 is the system close.
xdotool key alt+F4
wait_for_exit "$first" 60 || fail "Alt+F4 did not close the window"
[ "$E2E_EXIT" -eq 0 ] || fail "the first copy exited with $E2E_EXIT"
expected="STEP CreateDlg
STEP-ExitInstance()-End
STEP CreateDlg -End
Instance End
STEP-ExitInstance()-End"
[ "$(log_messages)" = "$expected" ] || fail "log after closing: $(log_messages)"

# Once the first copy has ended, a new copy starts normally.
run >"$scratch/third.out" 2>&1 &
third=$!
window=$(wait_for_window 120) || fail "a new copy after the first ended showed no window"
xdotool windowfocus "$window"; xdotool key alt+F4
wait_for_exit "$third" 60 || fail "the new copy did not close"
[ "$(log_messages | tail -n 4 | tr '\n' '|')" = "STEP CreateDlg|STEP CreateDlg -End|Instance End|STEP-ExitInstance()-End|" ] ||
  fail "log of the new copy: $(log_messages)"
echo "start_stop ($mode): passed"
