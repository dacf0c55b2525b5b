#!/usr/bin/env bash
# A file the dongle does not take, and a cancelled file dialog: the file button
# shows "The file format is not supported!!" and Update stays disabled. A double
# click on the file button opens the dialog once.
# Usage: file_choice.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" file_choice

plug dongle
start_program
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"
click_control 3
wait_for_page update 20 || fail "Next did not lead to the update page"
read -r fx fy fw fh <<<"$(control_rect 7)"

file_button_matches() {
  # The pointer passes over the button and leaves it, so it shows its plain face.
  window_origin
  move_pointer $((E2E_WX + fx + fw / 2)) $((E2E_WY + fy + fh / 2))
  sleep 0.2
  park_pointer
  sleep 0.3
  window_shot "$E2E_SCRATCH/fb.png"
  convert "$E2E_SCRATCH/fb.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage "$E2E_SCRATCH/fb-crop.png"
  if [ "${E2E_WRITE_REFERENCES:-0}" = 1 ] && [ ! -f "$E2E_REFERENCE/$1.png" ]; then
    cp "$E2E_SCRATCH/fb-crop.png" "$E2E_REFERENCE/$1.png"
    return 0
  fi
  control_has_caption 7 normal || { echo "the file button shows no caption" >&2; return 1; }
  local d
  d=$(pixels_differing "$E2E_SCRATCH/fb-crop.png" "$E2E_REFERENCE/$1.png" 15) || fail "the file button could not be compared with its reference"
  [ "$d" -le 40 ]
}

# A quick double click on the file button opens one file dialog: its second
# press is a double press, which a button ignores.
read -r x y w h <<<"$(control_rect 7)"
window_origin
move_pointer $((E2E_WX + x + w / 2)) $((E2E_WY + y + h / 2))
sleep 0.2
xdotool click --repeat 2 --delay 60 1
dialog=$(wait_for_file_dialog 30) || fail "a double click on the file button opened no file dialog"
xdotool windowactivate "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
sleep 0.5
xdotool key --clearmodifiers Escape
for _ in $(seq 1 100); do
  other_windows | grep -qx "$dialog" || break
  sleep 0.1
done
park_pointer
wait_for_file_dialog 3 >/dev/null && fail "a double click on the file button opened a second file dialog"

for attempt in "$E2E_FIRMWARE/Headset_firmware.ef" ""; do
  # Each attempt starts from a good choice, so the refusal is seen to replace it.
  choose_file "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
  wait_control_state 4 normal 20 || fail "Update was not enabled after a good file was chosen"
  file_button_matches file_button_chosen || { keep_shot chosen; fail "the file button does not show the chosen file's name"; }
  choose_file "$attempt"
  wait_control_state 4 disable 20 || fail "Update stayed enabled after ${attempt:-a cancelled dialog}"
  sleep 0.3
  file_button_matches file_button_refused || {
    keep_shot refused
    fail "the file button does not show the refusal after ${attempt:-a cancelled dialog}"
  }
done
log_messages | grep -q '^UpdateFall' && fail "a refused file was logged as a failed update"
[ -e "$E2E_INSTALL/burnPy.args" ] && fail "the burner ran"
close_program
echo "file_choice ($E2E_MODE): passed"
