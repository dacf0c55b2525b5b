#!/usr/bin/env bash
# Measures, with the end-to-end harness (not run by the tests), the program against
# an empty borderless window of the same toolkit and size that paints one colour
# (empty_window_gtk, or empty_window_win32.exe under Wine), the two started in
# alternation, PAIRS times (default 20), on an X server that never resets:
#   start:  from the start to the first painted frame, the logo's pixel of the
#           title bar polled with a 1x1 XGetImage (bench/start_probe.cpp);
#   memory: the peak resident size (VmHWM), read one second after that frame;
#   notice: from the test bed's plug to the Next button showing enabled, the
#           plug and the pixel poll driven by one process.
# Prints the medians and the program's ratio to the empty window.
# Needs build/linux (start_probe, empty_window_gtk) and, for wine, build/windows.
# Usage: measure.sh linux|wine PATH_TO_STAGED_EXECUTABLE [PAIRS]
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" measure
pairs=${3:-20}
build=$(cd "$(dirname "$2")/.." && pwd)
probe="$E2E_HERE/../../build/linux/start_probe"
[ -x "$probe" ] || fail "build start_probe first: cmake --build --preset linux --target start_probe empty_window_gtk"
if [ "$E2E_MODE" = wine ]; then
  wineserver -p # stays up between the starts, as in a desktop session
  # The first Wine process of the session starts its drivers: in the test bed's mock environment.
  empty=(env LD_PRELOAD=libumockdev-preload.so.0 wine "$build/empty_window_win32.exe")
  program=(env LD_PRELOAD=libumockdev-preload.so.0 wine "$E2E_PROGRAM")
else
  empty=("$E2E_HERE/../../build/linux/empty_window_gtk")
  # Started as an owner starts it: outside the test bed, finding no device.
  program=("$E2E_PROGRAM")
fi

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
hex() { IFS=, read -r r g b <<<"$1"; printf '%02x%02x%02x' "$r" "$g" "$b"; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

# The logo's centre as the window shows it; the empty window paints that colour.
logo=$(hex "$(pixel_of "$E2E_SKIN/logo.png" 14 14)")
size=$(identify -format '%w %h' "$E2E_SKIN/background.png")

plug none
program_ms=() program_kb=() empty_ms=() empty_kb=()
for pair in $(seq 1 "$pairs"); do
  out=$("$probe" start "$E2E_TITLE" 28 24 "$logo" 1000 -- "${empty[@]}" "$E2E_TITLE" $size "$logo") ||
    fail "the empty window never painted"
  empty_ms+=("$(field start_ms <<<"$out")") empty_kb+=("$(field hwm_kb <<<"$out")")
  out=$("$probe" start "$E2E_TITLE" 28 24 "$logo" 1000 -- "${program[@]}")
  [ -n "$out" ] || fail "the program never painted its title bar"
  program_ms+=("$(field start_ms <<<"$out")") program_kb+=("$(field hwm_kb <<<"$out")")
  echo "pair $pair: program ${program_ms[-1]} ms ${program_kb[-1]} kB, empty window ${empty_ms[-1]} ms ${empty_kb[-1]} kB"
done

# The notice: the Next button's left edge, in its disabled and its enabled picture.
read -r x y w h <<<"$(control_rect 3)"
enabled=$(hex "$(pixel_of "$E2E_SKIN/button_normal.png" 8 $((h / 2)))")
disabled=$(hex "$(pixel_of "$E2E_SKIN/button_disable.png" 8 $((h / 2)))")
# Attaches exactly DEVICES and times their notice until Next shows COLOUR.
timed_notice() {
  # The test bed's plug, started when the probe asks, sends the kernel's uevents;
  # under Wine the stand-in presence library's answer is written just before.
  local state=/dev/null
  [ "$E2E_MODE" = wine ] && state="$E2E_INSTALL/CheckPidVid.state"
  "$probe" notice "$E2E_TITLE" $((x + 8)) $((y + h / 2)) "$2" -- \
    bash -c 'echo ready; read -r _; printf "%s" "$3" >"$4"; exec "$0" "$1" attach "$2"' \
    "$E2E_TEST_BED" "$E2E_DEVICES" "$1" "$(stand_in_presence "$1")" "$state"
}
notices=()
start_program
for round in $(seq 1 "$pairs"); do
  out=$(timed_notice dongle "$enabled") || fail "Next was not enabled after the notice"
  notices+=("$(field notice_ms <<<"$out")")
  timed_notice none "$disabled" >/dev/null || fail "Next was not disabled after the notice"
done
close_program

pm=$(printf '%s\n' "${program_ms[@]}" | median) em=$(printf '%s\n' "${empty_ms[@]}" | median)
pk=$(printf '%s\n' "${program_kb[@]}" | median) ek=$(printf '%s\n' "${empty_kb[@]}" | median)
echo "$E2E_MODE, medians of $pairs alternating pairs:"
awk -v p="$pm" -v e="$em" 'BEGIN { printf "  start to first frame: program %.1f ms, empty window %.1f ms, ratio %.2f\n", p, e, p / e }'
awk -v p="$pk" -v e="$ek" 'BEGIN { printf "  peak RSS: program %d kB, empty window %d kB, ratio %.2f\n", p, e, p / e }'
echo "  device notice to Next enabled: $(printf '%s\n' "${notices[@]}" | median) ms"
