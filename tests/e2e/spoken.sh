#!/usr/bin/env bash
# What a blind owner hears: the real Orca, in a session of its own, follows a
# whole dongle update done by keyboard alone on an emulated dongle, a failed
# one, the dongle unplugged and the headset plugged; Orca's debug log records a
# "SPEECH OUTPUT" line for everything it says.
# The checks hold the texts that matter (page headings, the device, the
# progress, the result), not Orca's own wording around them.
# Usage: spoken.sh linux PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" spoken
# Orca runs as the program's user, on that user's session bus.
start_session_bus

# Orca's settings and speech stay in the scratch folder; speech goes nowhere.
export HOME="$E2E_HOME" SPEECHD_ADDRESS="unix_socket:$E2E_SCRATCH/no-speech-dispatcher"
spoken_log="$E2E_SCRATCH/orca.debug"
# Orca writes its debug output line by line only to a terminal: it runs on one
# that `script` keeps, flushing each line to the log as it comes.
"${E2E_AS_USER[@]}" script -qfc "orca --replace --debug-file=/dev/stdout" "$spoken_log" >/dev/null 2>&1 </dev/null &
orca=$!
# What Orca said stays beside the scenario's other artifacts.
trap 'kill $orca 2>/dev/null; mkdir -p "$E2E_ARTIFACTS" && cp "$spoken_log" "$E2E_ARTIFACTS/"; e2e_teardown' EXIT
for _ in $(seq 1 100); do grep -q "SPEECH OUTPUT" "$spoken_log" 2>/dev/null && break; sleep 0.1; done

# What Orca has said since the mark, one utterance a line.
mark=0
set_mark() { mark=$(grep -c "SPEECH OUTPUT" "$spoken_log"); }
# An utterance of several lines counts by its first.
spoken() { grep -o "SPEECH OUTPUT: '[^']*" "$spoken_log" | tail -n +$((mark + 1)) | sed -e "s/^SPEECH OUTPUT: '//"; }
# Waits (up to a minute: Orca is slow on a busy machine) until Orca has said
# each given text, in any utterance since the mark.
heard() {
  local text
  for _ in $(seq 1 600); do
    local all=1
    for text in "$@"; do spoken | grep -qF -- "$text" || all=0; done
    [ $all = 1 ] && return 0
    sleep 0.1
  done
  echo "heard since the mark:" >&2
  spoken >&2
  return 1
}
key() { xdotool key --clearmodifiers "$@"; }
E2E_TYPE_DELAY=40

burner slow
plug dongle
start_program
timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"
heard "Next" || fail "Orca did not speak the focused Next button"

set_mark
key space
wait_for_page update 20 || fail "Space on Next did not lead to the update page"
heard "USB Dongle" "Connected" "Installed firmware:" "v1.0.5.2" || fail "the update page was not spoken"
heard "Firmware file" || fail "the focused file button was not spoken"

set_mark
key space
answer_file_dialog "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
# Back on the window, Orca follows the file button, not the drawing surface.
heard "Firmware file" || fail "the file button was not spoken after the file dialog"
spoken | sed -n '/Headset Updater frame/,$p' | grep -q "panel" &&
  fail "Orca spoke the drawing surface after the file dialog: $(spoken | tr '\n' '|')"

set_mark
key Tab Tab
heard "Update" || fail "Tab did not reach Update"
set_mark
key space
wait_for_page updating 20 || fail "Space on Update did not lead to the updating page"
heard "Updating..." "Do not unplug the dongle" || fail "the updating page was not spoken"
heard "10%" "50%" || fail "the progress was not spoken"

set_mark
wait_control_state 5 normal 60 || fail "the update did not end with the Done button"
heard "Complete" "The new firmware is installed." || fail "the result was not spoken"
heard "Done" || fail "the focused Done button was not spoken"

set_mark
key space
wait_for_page main 20 || fail "Space on Done did not lead to the main page"
heard "Welcome!" || fail "the main page was not spoken after Done"
heard "USB Dongle" "Connected" || fail "the dongle found again was not spoken"

# A failed update: the box is read, and after it the main page.
burner error
wait_control_state 3 normal 20 || fail "Next was not enabled again"
key space
wait_for_page update 20 || fail "the update page did not come back"
key space
answer_file_dialog "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
key Tab Tab
set_mark
key space
heard "Update Fail" || fail "the failure box was not spoken"
set_mark
key Return
heard "Welcome!" || fail "the main page was not spoken after the failure box"

set_mark
plug none
heard "USB Dongle" "Not found" || fail "the lost dongle was not spoken"

# The headset is told with the version it reports.
set_mark
plug headset
heard "Headset" "Connected" "v2.0.9.3" || fail "the headset found was not spoken"

close_program
echo "spoken ($E2E_MODE): passed"
