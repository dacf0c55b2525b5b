#!/usr/bin/env bash
# Measures, with the end-to-end harness (not run by the tests), the program against
# its floor, the least program of the same toolkit that draws the same first page
# with the same libraries (first_page_gtk, written in C, or first_page_win32.exe
# under Wine), and against an empty borderless window of that toolkit and size that
# paints one colour (empty_window_gtk, empty_window_win32.exe). On Linux the floor
# also runs as built from the same source as C++ and loading the C++ runtime
# (first_page_gtk_cxx): the runtime's share of a start. They are started in turn,
# the order rotated each round, ROUNDS rounds (default 20), on an X server that
# never resets:
#   start:  from the start to the first painted frame, the logo's pixel of the
#           title bar polled with a 1x1 XGetImage (bench/start_probe.cpp);
#   CPU:    the user and system time the started process had used by that frame,
#           from its CPU clock (every thread's, to the nanosecond); its own pid,
#           under Wine the Windows program's process: what wineserver and the
#           desktop process (explorer.exe, started anew for each of the three)
#           spend for it is not counted;
#   memory: the peak resident size (VmHWM), read one second after that frame;
#   notice: from the test bed's plug to the Next button showing enabled, the
#           plug and the pixel poll driven by one process; the test bed's plug
#           command timed alone, which is over before the system tells of the
#           device, and the rest, from the system's notice; on Linux also the
#           same poll's queries timed against the test bed alone
#           (bench/device_bench.cpp, build/linux/device_benchmarks); on Linux
#           also where the time of the same plugs goes inside the program,
#           from its own calls (bench/notice_timeline.c, tests/e2e/
#           notice_timeline.awk): the settling waits and checks, the poll's
#           queries, the reply's wait, and the reply to the frame.
# Prints the medians and the program's ratios to the floor and to the empty window.
# The program runs as one copy per user: another copy of it running meanwhile
# (the end-to-end tests) makes it end at once, and the measure fail.
# Needs build/linux (start_probe, first_page_gtk, first_page_gtk_cxx, empty_window_gtk, notice_timeline) and, for wine,
# build/windows.
# Usage: measure.sh linux|wine PATH_TO_STAGED_EXECUTABLE [ROUNDS]
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" measure
rounds=${3:-20}
build=$(cd "$(dirname "$2")/.." && pwd)
probe="$E2E_HERE/../../build/linux/start_probe"
[ -x "$probe" ] || fail "build start_probe first: cmake --build --preset linux --target start_probe first_page_gtk first_page_gtk_cxx empty_window_gtk notice_timeline"
# The floor reads the install's own skins folder.
skins="$(dirname "$E2E_PROGRAM")/skins"
if [ "$E2E_MODE" = wine ]; then
  wineserver -p # stays up between the starts, as in a desktop session
  # The first Wine process of the session starts its drivers: in the test bed's mock environment.
  started=(env LD_PRELOAD=libumockdev-preload.so.0 wine)
  program_command=("${started[@]}" "$E2E_PROGRAM")
  floor_command=("${started[@]}" "$build/first_page_win32.exe" "Z:$skins" "$E2E_TITLE")
  empty_command=("${started[@]}" "$build/empty_window_win32.exe")
else
  # Started as an owner starts it, as the owner's user (as the scenarios start it,
  # so that the notice's copy below finds its own state folder): outside the test
  # bed, finding no device. The others start as the same user.
  program_command=("${E2E_AS_USER[@]}" "$E2E_PROGRAM")
  floor_command=("${E2E_AS_USER[@]}" "$E2E_HERE/../../build/linux/first_page_gtk" "$skins" "$E2E_TITLE")
  floor_cxx_command=("${E2E_AS_USER[@]}" "$E2E_HERE/../../build/linux/first_page_gtk_cxx" "$skins" "$E2E_TITLE")
  empty_command=("${E2E_AS_USER[@]}" "$E2E_HERE/../../build/linux/empty_window_gtk")
fi
contenders=(program floor empty)
[ "$E2E_MODE" = linux ] && contenders=(program floor floor_cxx empty)

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
hex() { IFS=, read -r r g b <<<"$1"; printf '%02x%02x%02x' "$r" "$g" "$b"; }
field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }

# The logo's centre as the window shows it; the floor draws the logo in its place
# and the empty window paints that colour.
logo=$(hex "$(pixel_of "$E2E_SKIN/logo.png" 14 14)")
size=$(identify -format '%w %h' "$E2E_SKIN/background.png")
empty_command+=("$E2E_TITLE" $size "$logo")

# Starts one of the contenders and keeps its figures in <name>_ms, <name>_cpu, <name>_kb.
for name in program floor floor_cxx empty; do declare -a "${name}_ms=()" "${name}_cpu=()" "${name}_kb=()"; done
timed_start() {
  local -n started_command=$1_command ms=$1_ms cpu=$1_cpu kb=$1_kb
  local out
  out=$("$probe" start "$E2E_TITLE" 28 24 "$logo" 1000 -- "${started_command[@]}") || fail "the $1 never painted its title bar"
  ms+=("$(field start_ms <<<"$out")") cpu+=("$(field cpu_ms <<<"$out")") kb+=("$(field hwm_kb <<<"$out")")
}

plug none
# The first client of a new X server, and under Wine the first process of the
# session, pay for the session's own start (some 50 MB and 100 ms more for GTK,
# Wine's services and drivers): one unmeasured start takes it, as a desktop has.
timed_start empty && empty_ms=() empty_cpu=() empty_kb=()
count=${#contenders[@]}
for round in $(seq 1 "$rounds"); do
  line="round $round:"
  for i in $(seq 0 $((count - 1))); do timed_start "${contenders[(round + i) % count]}"; done
  for name in "${contenders[@]}"; do
    last_ms=${name}_ms[-1] last_cpu=${name}_cpu[-1] last_kb=${name}_kb[-1]
    line+=" $name ${!last_ms} ms ${!last_cpu} ms CPU ${!last_kb} kB,"
  done
  echo "${line%,}"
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
# Next greys at the first check after a removal; the checks of its other
# notices (the test bed tells them together, once the parts have gone) follow,
# and a plug made meanwhile would wait behind them, as no owner's replug does.
settle_after_removal() { sleep 0.3; }
# On Linux the program carries a timing shim (bench/notice_timeline.c) that
# notes each step of a notice inside it, a line each (microseconds in all), and
# the measure marks each plug in the same timeline, kept with each attach's
# figures in the measure's artifacts.
shim="$E2E_HERE/../../build/linux/libnotice_timeline.so"
steps=/dev/null
if [ "$E2E_MODE" = linux ] && [ -f "$shim" ]; then
  owner_dir "$E2E_SCRATCH/timeline"
  steps="$E2E_SCRATCH/timeline/steps"
  E2E_PRELOAD=$shim E2E_LAUNCHER=(env NOTICE_TIMELINE="$steps")
fi
notices=()
start_program
for round in $(seq 1 "$rounds"); do
  # The test bed's preload keeps a socket for every open of an emulated node that
  # is refused (the desktop's own keyboard and mouse, root's alone), and aborts
  # the program once it holds some 60: a copy of the program takes two plugs.
  if [ "$E2E_MODE" = linux ] && [ $((round % 2)) = 1 ] && [ "$round" -gt 1 ]; then
    close_program
    start_program
  fi
  echo "${EPOCHREALTIME/./} 0 attach" >>"$steps"
  out=$(timed_notice dongle "$enabled") || fail "Next was not enabled after the notice"
  notices+=("$(field notice_ms <<<"$out")")
  echo "${EPOCHREALTIME/./} 0 detach" >>"$steps"
  timed_notice none "$disabled" >/dev/null || fail "Next was not disabled after the notice"
  settle_after_removal
done
close_program
E2E_PRELOAD= E2E_LAUNCHER=()
timeline_summary=-
if [ "$steps" != /dev/null ]; then
  mkdir -p "$E2E_ARTIFACTS"
  cp "$steps" "$E2E_ARTIFACTS/notice_timeline.steps"
  awk -f "$E2E_HERE/notice_timeline.awk" "$steps" >"$E2E_ARTIFACTS/notice_timeline.txt" || fail "the timeline showed no attach"
  timeline_summary=$(tail -n 1 "$E2E_ARTIFACTS/notice_timeline.txt")
fi
# The test bed's plug command alone, with no program to tell: the part of a
# notice's time before the system tells of the device at all (a little more:
# the command also ends).
plugs=()
for _ in $(seq 1 "$rounds"); do
  began=$EPOCHREALTIME
  plug dongle
  plugs+=("$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
  plug none
done
# The same poll's queries (presence and version, less the reply's fixed wait)
# against the test bed alone, with hidapi on its emulated nodes: the share of the
# emulation's round trips in a notice, which a real device does not have.
bench="$E2E_HERE/../../build/linux/device_benchmarks"
test_bed_poll=-
if [ "$E2E_MODE" = linux ] && [ -x "$bench" ]; then
  plug dongle
  test_bed_poll=$(LD_PRELOAD=libumockdev-preload.so.0 PRESENCE_LIBRARY="$(dirname "$E2E_PROGRAM")/libCheckPidVid.so" \
    "$bench" --benchmark_filter=DonglePollOnTestBed --benchmark_format=csv 2>/dev/null |
    awk -F, '/DonglePollOnTestBed/ { printf "%.1f", $3 }')
fi

# One line of medians of a figure (_ms, _cpu or _kb): the program's, the floor's,
# the empty window's, and the program's ratios to the last two; on Linux also the
# floor built as C++ and its ratio to the floor, the C++ runtime's share.
report() {
  local what=$1 unit=$2 p f e c=0
  local -n program=program$3 floor=floor$3 empty=empty$3 floor_cxx=floor_cxx$3
  p=$(printf '%s\n' "${program[@]}" | median) f=$(printf '%s\n' "${floor[@]}" | median) e=$(printf '%s\n' "${empty[@]}" | median)
  [ "${#floor_cxx[@]}" -gt 0 ] && c=$(printf '%s\n' "${floor_cxx[@]}" | median)
  awk -v w="$what" -v u="$unit" -v p="$p" -v f="$f" -v e="$e" -v c="$c" 'BEGIN {
    printf "  %s: program %g %s, floor %g %s, empty window %g %s; ratio to the floor %s, to the empty window %s",
      w, p, u, f, u, e, u, (f > 0 ? sprintf("%.2f", p / f) : "-"), (e > 0 ? sprintf("%.2f", p / e) : "-")
    if (c > 0) printf "; the floor as C++ %g %s, %.2f of the floor", c, u, c / f
    printf "\n" }'
}
echo "$E2E_MODE, medians of $rounds rounds (${contenders[*]} in turn):"
report "start to first frame" ms _ms
report "CPU to first frame" ms _cpu
report "peak RSS" kB _kb
notice=$(printf '%s\n' "${notices[@]}" | median) plug_ms=$(printf '%s\n' "${plugs[@]}" | median)
echo "  device notice to Next enabled: $notice ms from the plug command; the plug command alone $plug_ms ms," \
  "so from the system's notice $(awk -v n="$notice" -v p="$plug_ms" 'BEGIN { printf "%.1f", n - p }') ms;" \
  "of it the poll's queries against the test bed alone: $test_bed_poll ms"
echo "  inside the program, from the first device event to the frame that shows Next, $timeline_summary"
