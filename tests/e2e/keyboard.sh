#!/usr/bin/env bash
# A whole dongle update with the keyboard alone: Next has the focus once the
# dongle is found; Space, and the update page's file button has it; Space, the
# file typed into the system's file dialog, Tab to Update, Space, the success
# page, Space on Done back to the main page. Once Tab has been used, the focused
# button shows its focus outline.
# Usage: keyboard.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" keyboard

# Keys go to the window with the input focus, as a desktop gives it to the window in front.
keys() {
  timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
}

burner ok
plug dongle
start_program
# The pointer rests on the background, so no button shows the pointer's hover.
park_pointer
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"

# Next has the focus; Tab goes round Minimize and Close back to it.
keys Tab Tab Tab
wait_for_page focus_next 10 || fail "Next does not show the focus outline after three Tabs"
keys space
wait_for_page update 20 || fail "Space on Next did not lead to the update page"

# Update cannot take the focus yet: the file button, first on the page, has it.
keys space
answer_file_dialog "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
wait_control_state 4 normal 20 || fail "Update was not enabled after the file was chosen by keyboard"

# The page's order as drawn: the file button, Back, Update.
keys Tab Tab space
wait_for_page updating 20 || fail "Space on Update did not lead to the updating page"
wait_control_state 5 normal 60 || fail "the update did not end with the Done button"
wait_for_page success 10 || fail "the update did not end on the success page"

# Done has taken the focus with the page.
keys space
wait_for_page main 20 || fail "Space on Done did not lead back to the main page"
wait_control_state 3 normal 20 || fail "Next is not enabled on the main page with the dongle attached"
log_messages | grep -q '^burnPy -V 0x3a61 -P 0x000e ".*HT40Q_6201_V1.0.5_20250101.ef"->>>> Writing done' ||
  fail "no burner line in the log: $(log_messages)"

close_program
echo "keyboard ($E2E_MODE): passed"
