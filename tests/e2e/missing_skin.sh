#!/usr/bin/env bash
# An install without its skin file: the window still shows at the template's
# 483 x 328 and closes with Alt+F4, and the log names the file it could not read.
# The program alone, without its skins folder (copied out of its folder, or
# started inside its zip): a message tells the owner so, no window shows, and
# the program ends once the message is closed.
# Usage: missing_skin.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" missing_skin

rm "$E2E_INSTALL/skins/skin.ini"
run_program >"$E2E_SCRATCH/program.out" 2>&1 &
E2E_PID=$!
E2E_WINDOW=$(wait_for_titled "$E2E_TITLE" 120) || fail "the program showed no window"
window_origin
[ "${E2E_WW}x${E2E_WH}" = 483x328 ] || fail "the window is ${E2E_WW}x${E2E_WH}, not the template's 483x328"
[ "$(log_messages | grep -c '^LoadSkin: cannot read .*skins.skin\.ini$')" -eq 1 ] ||
  fail "the log does not name the missing skin file once: $(log_messages)"
close_program

rm -rf "$E2E_INSTALL/skins"
rm -f "$E2E_LOG"
run_program >"$E2E_SCRATCH/alone.out" 2>&1 &
E2E_PID=$!
message=$(wait_for_titled "Corvane HT40Q Updater" 120) || fail "no message tells that the skins folder is missing"
[ "$(window_count)" -eq 0 ] || fail "the main window showed without the skins folder"
xdotool windowfocus "$message" 2>/dev/null
xdotool key --clearmodifiers Return
wait_for_exit "$E2E_PID" 60 || fail "the program did not end when the message was closed"
E2E_PID=
[ "$E2E_EXIT" -eq 0 ] || fail "the program alone exited with $E2E_EXIT"
[ "$(log_messages | grep -c '^LoadSkin: cannot read .*skins.skin\.ini$')" -eq 1 ] ||
  fail "the log does not name the missing skin file once: $(log_messages)"
echo "missing skin ($E2E_MODE): passed"
