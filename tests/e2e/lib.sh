# Shared helpers of the end-to-end scripts: a private X display, an owner's
# install in a scratch folder, and waits on what can be seen (windows, log lines).

# Each scenario is a world of its own, so that scenarios run side by side: its
# own X display (start_display), scratch folder, state and runtime folders,
# device test bed and Wine prefix (e2e_setup), and its own network namespace,
# which holds the abstract sockets: the single-copy lock's is otherwise one
# for all of a user's programs on the machine. Root makes the namespace
# plainly; another user inside a user namespace that maps the user to itself.
# A scenario that sets E2E_OWN_PROCESSES also sees only its own processes (a
# process namespace with its own /proc): Orca ends every other Orca of its user
# on the machine, another scenario's among them.
if [ -z "${E2E_OWN_NETWORK:-}" ]; then
  export E2E_OWN_NETWORK=1
  own=(--net)
  [ -n "${E2E_OWN_PROCESSES:-}" ] && own+=(--pid --fork --kill-child --mount-proc)
  if [ "$(id -u)" -eq 0 ]; then
    exec unshare "${own[@]}" -- bash "$0" "$@"
  else
    exec unshare "${own[@]}" --map-current-user -- bash "$0" "$@"
  fi
fi

E2E_TITLE="Corvane HT40Q Xbox Headset Updater_Config"

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_ARTIFACTS:-}" ]; then
    mkdir -p "$E2E_ARTIFACTS"
    import -display "$DISPLAY" -window root "$E2E_ARTIFACTS/screen.png" 2>/dev/null || true
    [ -f "${E2E_LOG:-}" ] && cp "$E2E_LOG" "$E2E_ARTIFACTS/updater.log"
    echo "screenshot and log left in $E2E_ARTIFACTS" >&2
  fi
  exit 1
}

# Starts Xvfb on a free display and exports DISPLAY; like a desktop session it
# keeps its state when the last client leaves. Xvfb cannot pick the display
# itself here: it tries its abstract socket, which is private to the scenario's
# network namespace, so every scenario would get :0, and servers with the same
# number share the compiled keyboard map file (server-0.xkm), which one
# rewrites while another reads it. So scenarios share out numbers through a
# lock each, held as long as this shell, and leave alone any number a server
# outside has taken (its socket or lock file is there).
start_display() {
  local ready number
  ready=$(mktemp /tmp/ht40q-display-XXXXXX)
  for number in $(seq 500 999); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    exec {E2E_DISPLAY_LOCK}<>"/tmp/.ht40q-e2e-display-$number.lock" || continue
    if flock -n "$E2E_DISPLAY_LOCK" && start_xvfb "$number" "$ready"; then
      rm -f "$ready"
      return 0
    fi
    exec {E2E_DISPLAY_LOCK}>&-
  done
  rm -f "$ready"
  fail "no X display could be started"
}

# Starts Xvfb on display NUMBER; it writes the number to READY once it accepts clients.
start_xvfb() {
  local number=$1 ready=$2
  Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$ready" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  for _ in $(seq 1 600); do
    if [ "$(wc -l <"$ready")" -ge 1 ]; then
      export DISPLAY=":$number"
      return 0
    fi
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || return 1
    sleep 0.05
  done
  kill "$E2E_XVFB_PID" 2>/dev/null
  return 1
}

stop_display() { [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null; true; }

window_count() { xdotool search --onlyvisible --name "^${E2E_TITLE}\$" 2>/dev/null | wc -l; }

# Waits for a process to end; its exit code is left in E2E_EXIT.
wait_for_exit() {
  local pid=$1 timeout=$2
  for _ in $(seq 1 $((timeout * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      E2E_EXIT=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The messages of the log, without the time prefix and the line ends.
log_messages() { [ -f "$E2E_LOG" ] && sed -e 's/\r$//' -e 's/^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]:[0-9][0-9][0-9] ::  //' "$E2E_LOG"; }

# ---------------------------------------------------------------------------
# The owner's install, the program's start, and what a person does and sees.
# Usage in a scenario: e2e_setup MODE STAGED_EXECUTABLE SCENARIO_NAME, then
# start_program; everything below works in window coordinates of the skin.

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SKIN="$E2E_HERE/../../skins"

# Lays out the install (stage copy, stand-in burner; under Wine the stand-in
# presence library too), sets the log path, the environment and the display, and
# starts the device test bed, whose emulated devices the program's HID backend
# and device notices find (on Linux its real presence library too). Sets
# E2E_INSTALL, E2E_PROGRAM, E2E_TOOLS, E2E_ARTIFACTS, E2E_REFERENCE, E2E_SCRATCH.
e2e_setup() {
  E2E_MODE=$1
  local staged=$2 name=$3
  local build
  build=$(cd "$(dirname "$staged")/.." && pwd)
  # The stand-ins come from the build's test-tools/ unless E2E_TOOLS names another folder.
  E2E_TOOLS="${E2E_TOOLS:-$build/test-tools}"
  E2E_ARTIFACTS="$build/e2e-artifacts/$name"
  E2E_REFERENCE="$E2E_HERE/reference/$([ "$E2E_MODE" = wine ] && echo wine || echo linux)"
  rm -rf "$E2E_ARTIFACTS"
  E2E_SCRATCH=$(mktemp -d /tmp/ht40q-e2e-XXXXXX)
  trap 'e2e_teardown' EXIT
  program_user
  # The scratch folder is the program's user's; what the harness makes in it stays root's unless made with owner_dir.
  owner_dir "$E2E_SCRATCH"
  E2E_INSTALL="$E2E_SCRATCH/Corvane Updater"
  cp -r "$(dirname "$staged")" "$E2E_INSTALL"
  # The install's files stay root's, as a package's are; the stand-in burner
  # keeps its records beside itself, so its folder is the user's.
  owner_dir "$E2E_INSTALL"
  E2E_PROGRAM="$E2E_INSTALL/$(basename "$staged")"
  if [ "$E2E_MODE" = wine ]; then
    cp "$E2E_TOOLS/CheckPidVid.DLL" "$E2E_TOOLS/burnPy.exe" "$E2E_INSTALL/"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # A prefix is one Windows session: its wineserver holds the single-copy
    # mutex, its C:\LOG the log, its registry the USB devices it has listed.
    export WINEPREFIX="$E2E_SCRATCH/prefix"
    copy_wine_prefix "${E2E_WINEPREFIX:-$HOME/.wine-ht40q-tests}" "$WINEPREFIX"
    E2E_LOG="$WINEPREFIX/drive_c/LOG/$E2E_TITLE.log"
  else
    cp "$E2E_TOOLS/burnPy" "$E2E_INSTALL/"
    export XDG_STATE_HOME="$E2E_SCRATCH/state" XDG_RUNTIME_DIR="$E2E_SCRATCH/runtime" GSETTINGS_BACKEND=memory
    owner_dir "$XDG_RUNTIME_DIR" "$E2E_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
    E2E_LOG="$XDG_STATE_HOME/LOG/$E2E_TITLE.log"
  fi
  rm -f "$E2E_LOG"
  start_test_bed
  # Firmware files in a folder of their own; the dialogs only need their names.
  E2E_FIRMWARE="$E2E_SCRATCH/firmware"
  mkdir -p "$E2E_FIRMWARE"
  : >"$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
  : >"$E2E_FIRMWARE/HT40Q_6202_V2.1.0_20250101.ff"
  : >"$E2E_FIRMWARE/Headset_firmware.ef"
  start_display
  if [ "$E2E_MODE" = wine ]; then
    bash "$E2E_HERE/wine_prefix.sh" "$WINEPREFIX" || fail "the Wine prefix could not be made ready"
  fi
  if [ -n "${E2E_WINDOW_MANAGER:-}" ]; then
    "$E2E_WINDOW_MANAGER" >/dev/null 2>&1 &
    E2E_WM_PID=$!
    sleep 1
  fi
}

# Who runs the program. An owner runs the updater as an ordinary user: when the
# harness runs as root (as in CI), the Linux program runs as the unprivileged
# test user (HT40Q_TEST_OWNER, made by scripts/owner-user.sh) through
# tests/as_owner.sh, while the harness and the device test bed (which plays the
# kernel and udev) stay root. E2E_PROGRAM_USER=root keeps the program root's.
# Sets E2E_OWNER and E2E_OWNER_ID (empty when the program runs as the harness's
# own user), E2E_HOME, the program's home, and E2E_AS_USER, the words that run a
# command as the program's user (nothing, or an exec chain that keeps the
# process id: a command started with them in the background is $!).
program_user() {
  E2E_OWNER= E2E_OWNER_ID= E2E_HOME="$E2E_SCRATCH/home" E2E_AS_USER=()
  [ "$E2E_MODE" = linux ] && [ "$(id -u)" -eq 0 ] || return 0
  local user=${HT40Q_TEST_OWNER:-ht40q-owner}
  E2E_OWNER_ID=$(id -u "$user" 2>/dev/null) ||
    fail "no user $user to run the program as (bash scripts/owner-user.sh makes it)"
  E2E_OWNER_GROUP=$(id -g "$user")
  [ "${E2E_PROGRAM_USER:-}" = root ] && return 0
  E2E_OWNER=$user
  E2E_AS_USER=(env HT40Q_TEST_OWNER="$user" "$E2E_HERE/../as_owner.sh" env HOME="$E2E_HOME")
}

# Makes folders that belong to the program's user.
owner_dir() {
  mkdir -p "$@" || return 1
  [ -z "$E2E_OWNER" ] || chown "$E2E_OWNER_ID:$E2E_OWNER_GROUP" "$@"
}

# Runs a command as the program's user, with the program's home.
as_program_user() { "${E2E_AS_USER[@]}" "$@"; }

# A session bus of the program's user, which a screen reader and the program
# share (a session bus takes no client of another user); it ends with the
# scenario. Exports DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  local address="$E2E_SCRATCH/bus.address"
  "${E2E_AS_USER[@]}" dbus-daemon --session --nofork --print-address=3 3>"$address" >/dev/null 2>&1 &
  E2E_BUS_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$address" ] && break
    sleep 0.1
  done
  [ -s "$address" ] || fail "no session bus could be started"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address")
  export DBUS_SESSION_BUS_ADDRESS
}

e2e_teardown() {
  [ -n "${E2E_PID:-}" ] && kill "$E2E_PID" 2>/dev/null
  [ -n "${E2E_TEST_BED_PID:-}" ] && kill "$E2E_TEST_BED_PID" 2>/dev/null && wait "$E2E_TEST_BED_PID"
  [ "${E2E_MODE:-}" = wine ] && wineserver -k 2>/dev/null
  [ -n "${E2E_WM_PID:-}" ] && kill "$E2E_WM_PID" 2>/dev/null
  [ -n "${E2E_BUS_PID:-}" ] && kill "$E2E_BUS_PID" 2>/dev/null
  stop_display
  rm -rf "$E2E_SCRATCH"
}

# E2E_LAUNCHER, when set, is a command (an array) the program is started
# through: a parent that sets something up and then execs the program.
# E2E_PRELOAD, when set, is a library the Linux program loads after the test
# bed's (a measure's timing shim).
E2E_LAUNCHER=()
E2E_PRELOAD=
run_program() {
  if [ "$E2E_MODE" = wine ]; then
    wine "$E2E_PROGRAM"
  else
    as_program_user "${E2E_LAUNCHER[@]}" env LD_PRELOAD="libumockdev-preload.so.0${E2E_PRELOAD:+ $E2E_PRELOAD}" "$E2E_PROGRAM"
  fi
}

# Makes the scenario's Wine prefix TO from the prepared prefix FROM (none yet:
# the scenario's first Wine process makes a new one). The system folders, most
# of a prefix's size, are linked rather than copied where both lie on one file
# system: Wine only reads them once a prefix is made by the same Wine.
copy_wine_prefix() {
  local from=$1 to=$2 shared=(drive_c/windows/system32 drive_c/windows/syswow64) folder
  [ -f "$from/system.reg" ] || return 0
  mkdir -p "$to"
  tar -C "$from" "${shared[@]/#/--exclude=./}" -cf - . | tar -C "$to" -xf - || fail "the Wine prefix $from could not be copied"
  for folder in "${shared[@]}"; do
    [ -d "$from/$folder" ] || continue
    cp -al "$from/$folder" "$to/$folder" 2>/dev/null || cp -a "$from/$folder" "$to/$folder" ||
      fail "the Wine prefix's $folder could not be copied"
  done
}

# Every Wine process runs in the test bed's mock environment: the first one of a
# Wine session starts the services and the device drivers, which inherit it.
wine() { LD_PRELOAD=libumockdev-preload.so.0 command wine "$@"; }

# Wine keeps every USB device its USB driver has once listed in the prefix's
# registry, and its SetupAPI lists them as present ever after: the emulated
# devices are forgotten, so that a test starts from a prefix that lists none.
forget_emulated_usb_devices() {
  local pid
  for pid in 000D 000E; do
    command wine reg delete "HKLM\\System\\CurrentControlSet\\Enum\\USB\\VID_3A61&PID_$pid" /f >/dev/null 2>&1
  done
  wineserver -w
}

# The emulated USB devices (umockdev): the program runs in the test bed's mock
# environment (UMOCKDEV_DIR and the preload library of run_program); under Wine
# the whole Wine session does, and Wine's USB and HID drivers find the devices.
# The test bed is a Linux program: under Wine it comes from the linux build.
start_test_bed() {
  E2E_DEVICES="$E2E_SCRATCH/devices"
  E2E_TEST_BED="${E2E_TEST_BED:-$([ "$E2E_MODE" = wine ] && echo "$E2E_HERE/../../build/linux/test-tools" ||
    echo "$E2E_TOOLS")/device_test_bed}"
  [ -x "$E2E_TEST_BED" ] || fail "no device test bed at $E2E_TEST_BED (cmake --build --preset linux --target device_test_bed)"
  mkdir -p "$E2E_DEVICES"
  # On Linux the nodes get the owners and modes udev gives them: ours open to the
  # test user through an access list (the packaged rule's uaccess), and beside
  # them a keyboard's and a mouse's that are root's alone.
  local options=()
  [ "$E2E_MODE" = linux ] && options+=(--desktop)
  [ -n "${E2E_OWNER_ID:-}" ] && options+=(--owner "$E2E_OWNER_ID")
  TMPDIR="$E2E_SCRATCH" "$E2E_TEST_BED" serve "$E2E_DEVICES" "${options[@]}" >"$E2E_SCRATCH/test-bed.out" 2>&1 &
  E2E_TEST_BED_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$E2E_DEVICES/root" ] && break
    sleep 0.1
  done
  [ -s "$E2E_DEVICES/root" ] || fail "the device test bed did not start: $(cat "$E2E_SCRATCH/test-bed.out")"
  UMOCKDEV_DIR=$(cat "$E2E_DEVICES/root")
  export UMOCKDEV_DIR
}

# Starts the program and waits for its painted main page; sets E2E_PID, E2E_WINDOW.
start_program() {
  run_program >"$E2E_SCRATCH/program.out" 2>&1 &
  E2E_PID=$!
  E2E_WINDOW=$(wait_for_titled "$E2E_TITLE" 120) || fail "the program showed no window"
  wait_for_page main 30 || fail "the main page was not painted"
}

# A window coordinate of the skin on the screen, which has E2E_SCALE device pixels
# per logical one (1 unless a scenario sets another), rounded as the program rounds.
device_pixel() { awk -v v="$1" -v f="${E2E_SCALE:-1}" 'BEGIN { printf "%d", int(v * f + 0.5) }'; }

# The window's top-left corner on the screen: E2E_WX, E2E_WY.
window_origin() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
  E2E_WX=$X E2E_WY=$Y E2E_WW=$WIDTH E2E_WH=$HEIGHT
}

# A control's entry in the skin's [MAIN] section: "picture x y width height".
main_entry() {
  sed -e 's/\r$//' "$E2E_SKIN/skin.ini" | awk -F'[=,]' -v key="$1" '
    /^\[/ { section = $0 } section == "[MAIN]" && $1 == key { print $2, $3, $4, $5, $6; exit }'
}

# A control's rectangle: "x y width height".
control_rect() {
  local name x y w h
  read -r name x y w h <<<"$(main_entry "$1")"
  echo "$x $y $w $h"
}

# Moves the pointer to a point of the window and presses and releases the left button there.
click_at() { press_at_device "$(device_pixel "$1")" "$(device_pixel "$2")"; }

# The same at a point of the window in the screen's own pixels.
press_at_device() {
  window_origin
  move_pointer $((E2E_WX + $1)) $((E2E_WY + $2))
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# Clicks the centre of a control named by its [MAIN] key, then moves the pointer off it.
click_control() {
  local x y w h
  read -r x y w h <<<"$(control_rect "$1")"
  click_at $((x + w / 2)) $((y + h / 2))
  park_pointer
}

# Moves the pointer onto the window's background, away from every control.
park_pointer() {
  window_origin
  move_pointer $((E2E_WX + 20)) $((E2E_WY + 330))
}

# Moves the pointer to a screen point and waits until it is there; the wait is
# bounded, since xdotool's own waits forever when the server never reports the move.
move_pointer() {
  timeout 5 xdotool mousemove --sync "$1" "$2" || xdotool mousemove "$1" "$2"
}

# Takes a picture of the window (as on the screen) into FILE.
window_shot() {
  window_origin
  import -display "$DISPLAY" -window root -crop "${E2E_WW}x${E2E_WH}+${E2E_WX}+${E2E_WY}" +repage "$1" 2>/dev/null
}

# The colour of one pixel of an image, as "r,g,b" 0..255.
pixel_of() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info: 2>/dev/null
}

colours_close() {
  local a b
  IFS=, read -r -a a <<<"$1"
  IFS=, read -r -a b <<<"$2"
  [ ${#a[@]} -eq 3 ] && [ ${#b[@]} -eq 3 ] || return 1
  local i d
  for i in 0 1 2; do
    d=$((a[i] - b[i]))
    [ ${d#-} -le 24 ] || return 1
  done
}

# A control's state as a person sees it: the picture of the skin that shows at a
# spot of the control's left edge, where no caption is drawn ("normal", "disable",
# "over", "down" or "unknown"). KEY is the [MAIN] key.
control_state() {
  local key=$1 x y w h name shot state seen
  read -r name x y w h <<<"$(main_entry "$key")"
  shot="$E2E_SCRATCH/state.png"
  window_shot "$shot"
  seen=$(pixel_of "$shot" "$(device_pixel $((x + 8)))" "$(device_pixel $((y + h / 2)))")
  for state in normal disable over down; do
    if colours_close "$seen" "$(pixel_of "$E2E_SKIN/${name}_$state.png" 8 $((h / 2)))"; then
      echo "$state"
      return
    fi
  done
  echo "unknown($seen)"
}

# Waits until a control shows STATE.
wait_control_state() {
  local key=$1 want=$2 timeout=$3 end=$((SECONDS + $3))
  while [ $SECONDS -le $end ]; do
    [ "$(control_state "$key")" = "$want" ] && return 0
    sleep 0.2
  done
  return 1
}

# Masks of the parts of a page that change within it: rectangles x,y,w,h. A page
# is named by its reference: "update_headset" is an update page, "main@2x" the
# main page at twice the density.
page_masks() {
  case ${1%%[_@]*} in
    main) control_rect 3; control_rect 1 ;;                # Next, enabled or not, and Minimize, focused while it is not
    update) control_rect 7; control_rect 4 ;;              # the file choice and the Update button
    updating) echo "36 202 65 27"; control_rect 8; control_rect 1 ;; # the percentage, the progress bar and the focused Minimize
    success) control_rect 5 ;;                             # Done
  esac
}

masked() {
  local page=$1 in=$2 out=$3 draw=() x y w h
  while read -r x y w h; do
    [ -n "$x" ] && draw+=(-draw "rectangle $(device_pixel "$x"),$(device_pixel "$y"),$(($(device_pixel $((x + w))) - 1)),$(($(device_pixel $((y + h))) - 1))")
  done <<<"$(page_masks "$page")"
  convert "$in" -fill magenta "${draw[@]}" "$out"
}

# The number of pixels in which two pictures of one size differ by more than
# FUZZ percent. A missing or unreadable picture, pictures of different sizes or
# an error of compare print the reason and return 2: an error never reads as
# "no pixel differs" (compare itself reports 0 for pictures of different sizes).
pixels_differing() {
  local a=$1 b=$2 fuzz=$3 size_a size_b out status
  size_a=$(identify -format '%wx%h' "$a" 2>/dev/null) || { echo "cannot read the picture $a" >&2; return 2; }
  size_b=$(identify -format '%wx%h' "$b" 2>/dev/null) || { echo "cannot read the picture $b" >&2; return 2; }
  [ "$size_a" = "$size_b" ] || { echo "$a is $size_a, $b is $size_b" >&2; return 2; }
  out=$(compare -metric AE -fuzz "$fuzz%" "$a" "$b" null: 2>&1)
  status=$?
  if [ "$status" -gt 1 ] || ! [[ $out =~ ^[0-9]+(\.[0-9]+)?(e\+[0-9]+)?$ ]]; then
    echo "compare failed on $a and $b: $out" >&2
    return 2
  fi
  awk -v n="$out" 'BEGIN { printf "%d\n", n }'
}

# How many pixels of the window differ from the page's reference by more than
# the anti-aliasing tolerance (the changing parts masked out).
page_difference() {
  local page=$1 shot=$2
  masked "$page" "$shot" "$E2E_SCRATCH/a.png"
  masked "$page" "$E2E_REFERENCE/$page.png" "$E2E_SCRATCH/b.png"
  pixels_differing "$E2E_SCRATCH/a.png" "$E2E_SCRATCH/b.png" 15
}

# Areas of a page whose few pixels carry a value, compared on their own and
# closely, since a wrong value differs in fewer pixels than the page's
# tolerance: rectangles x,y,w,h.
page_values() {
  case ${1%%_*} in
    update) echo "184 166 400 30" ;;  # the version the device reported
    success) echo "16 160 144 28" ;; # the new version, from the chosen file's name
    focus) control_rect 3 ;;         # Next with its focus outline, a few pixels wide
  esac
}

# How many pixels of the page's value areas differ from the reference.
values_difference() {
  local page=$1 shot=$2 x y w h d total=0
  while read -r x y w h; do
    [ -n "$x" ] || continue
    convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$E2E_SCRATCH/value-a.png" || return 2
    convert "$E2E_REFERENCE/$page.png" -crop "${w}x${h}+${x}+${y}" +repage "$E2E_SCRATCH/value-b.png" || return 2
    d=$(pixels_differing "$E2E_SCRATCH/value-a.png" "$E2E_SCRATCH/value-b.png" 15) || return 2
    total=$((total + d))
  done <<<"$(page_values "$page")"
  echo "$total"
}

E2E_PAGE_TOLERANCE=${E2E_PAGE_TOLERANCE:-150}
E2E_VALUE_TOLERANCE=${E2E_VALUE_TOLERANCE:-10}

# Waits until the window shows PAGE. With E2E_WRITE_REFERENCES=1 the first
# picture after a short settling wait becomes the reference instead.
wait_for_page() {
  local page=$1 timeout=$2 end=$(($SECONDS + $2)) shot="$E2E_SCRATCH/page.png" diff values
  if [ "${E2E_WRITE_REFERENCES:-0}" = 1 ] && [ ! -f "$E2E_REFERENCE/$page.png" ]; then
    sleep 2
    mkdir -p "$E2E_REFERENCE"
    window_shot "$E2E_REFERENCE/$page.png"
    echo "reference written: $E2E_REFERENCE/$page.png"
    return 0
  fi
  [ -f "$E2E_REFERENCE/$page.png" ] || { echo "no reference picture $E2E_REFERENCE/$page.png" >&2; return 1; }
  # The window may still have another size while it comes up: a failed
  # comparison is tried again, and its reason reported if the time runs out.
  while [ $SECONDS -le $end ]; do
    if window_shot "$shot" && diff=$(page_difference "$page" "$shot" 2>"$E2E_SCRATCH/page.err") &&
      values=$(values_difference "$page" "$shot" 2>"$E2E_SCRATCH/page.err"); then
      [ "$diff" -le "$E2E_PAGE_TOLERANCE" ] && [ "$values" -le "$E2E_VALUE_TOLERANCE" ] && return 0
    else
      diff="?" values="?"
    fi
    sleep 0.2
  done
  mkdir -p "$E2E_ARTIFACTS"
  cp "$shot" "$E2E_ARTIFACTS/expected-$page.png" 2>/dev/null
  echo "the window differs from the $page page in $diff pixels, $values of them in its values $(cat "$E2E_SCRATCH/page.err")" >&2
  return 1
}

# Waits for a log message (fixed text, whole line).
wait_for_log() {
  local message=$1 timeout=$2
  for _ in $(seq 1 $((timeout * 10))); do
    log_messages | grep -qxF -- "$message" && return 0
    sleep 0.1
  done
  return 1
}

# Which devices are attached: "none", "dongle", "headset" or "both". The test bed
# plugs and unplugs them, and the system's notices tell the program. Under Wine
# the stand-in presence library answers whether they are attached, from a state
# file written first, so that the check a notice starts finds it: Wine's SetupAPI
# lists every USB device its prefix has ever seen, present or not, so the real
# library cannot see a device leave.
plug() {
  [ "$E2E_MODE" = wine ] && stand_in_presence "$1" >"$E2E_INSTALL/CheckPidVid.state"
  "$E2E_TEST_BED" "$E2E_DEVICES" attach "$1" || fail "the test bed could not attach: $1"
}

# The stand-in presence library's state file for attached DEVICES.
stand_in_presence() {
  case $1 in
    dongle) printf '3a61:000e\n' ;;
    headset) printf '3a61:000d\n' ;;
    both) printf '3a61:000e\n3a61:000d\n' ;;
  esac
}

# The stand-in burner's script: "ok", "slow" (holds 4 s), "hold" (holds 30 s), "error [SECONDS]"
# (reports an error after SECONDS, 1 unless given).
burner() {
  local script="$E2E_INSTALL/burnPy.script"
  case $1 in
    ok) printf 'seconds=0.5\ntext=Writing done\\r\\n\n' >"$script" ;;
    slow) printf 'seconds=4\ntext=Writing done\\r\\n\n' >"$script" ;;
    hold) printf 'seconds=30\ntext=Writing done\\r\\n\n' >"$script" ;;
    error) printf 'seconds=%s\ntext=Error: no answer from the device\\r\\n\n' "${2:-1}" >"$script" ;;
  esac
}

# Visible top-level windows other than the program's main window.
other_windows() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$E2E_WINDOW"
}

# Waits for a visible window titled TITLE; prints its id.
wait_for_titled() {
  local title=$1 timeout=$2 id
  for _ in $(seq 1 $((timeout * 10))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits for the file-open dialog the file button opens (a new top-level window
# of a dialog's size: the GTK chooser is named after the program, Wine's "Open");
# prints its id.
wait_for_file_dialog() {
  local timeout=$1 id WIDTH HEIGHT X Y WINDOW SCREEN
  for _ in $(seq 1 $((timeout * 5))); do
    for id in $(other_windows); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
      [ "${WIDTH:-0}" -ge 200 ] && [ "${HEIGHT:-0}" -ge 150 ] && { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  return 1
}

# Opens the file dialog with the file button and types PATH into it ("" cancels).
choose_file() {
  click_control 7
  answer_file_dialog "$1"
}

# Types PATH into the file dialog that has just been opened ("" cancels) and waits until it has closed.
answer_file_dialog() {
  local file=$1 dialog target
  dialog=$(wait_for_file_dialog 30) || fail "the file button opened no file dialog"
  xdotool windowactivate "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
  sleep 0.5
  if [ -z "$file" ]; then
    xdotool key --clearmodifiers Escape
  elif [ "$E2E_MODE" = wine ]; then
    target="Z:$(echo "$file" | tr / '\\')"
    xdotool type --delay 5 "$target"
    xdotool key --clearmodifiers Return
  else
    xdotool key --clearmodifiers ctrl+l
    sleep 0.3
    # A screen reader that echoes each key needs the keys slower (E2E_TYPE_DELAY ms apart).
    xdotool type --delay "${E2E_TYPE_DELAY:-5}" "$file"
    sleep 0.3
    xdotool key --clearmodifiers Return
  fi
  # A screen reader that hears each key holds each one back until it has
  # handled it: on a busy machine the last keys reach the dialog many seconds
  # after xdotool has sent them.
  for _ in $(seq 1 600); do
    xdotool getwindowname "$dialog" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$dialog" || return 0
    sleep 0.1
  done
  fail "the file dialog did not close"
}

# Ends the program with Alt+F4 and checks its log's closing steps.
close_program() {
  xdotool windowfocus "$E2E_WINDOW" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
  wait_for_exit "$E2E_PID" 60 || fail "Alt+F4 did not close the window"
  E2E_PID=
  [ "$(log_messages | tail -n 3 | tr '\n' '|')" = "STEP CreateDlg -End|Instance End|STEP-ExitInstance()-End|" ] ||
    fail "log after closing: $(log_messages | tail -n 5)"
}

# Keeps a picture of the window among the scenario's artifacts.
keep_shot() {
  mkdir -p "$E2E_ARTIFACTS"
  window_shot "$E2E_ARTIFACTS/$1.png"
}

# Whether a control shows a caption: its rectangle on the screen differs from the
# skin's picture of its STATE in more than a few pixels (the letters).
control_has_caption() {
  local key=$1 state=$2 x y w h name d
  read -r name x y w h <<<"$(main_entry "$key")"
  window_shot "$E2E_SCRATCH/cap.png"
  convert "$E2E_SCRATCH/cap.png" -crop "${w}x${h}+${x}+${y}" +repage "$E2E_SCRATCH/cap-crop.png"
  convert "$E2E_SKIN/${name}_$state.png" -background "$(pixel_of "$E2E_SCRATCH/cap-crop.png" 0 0 | sed 's/^/rgb(/; s/$/)/')" \
    -flatten "$E2E_SCRATCH/cap-face.png"
  d=$(pixels_differing "$E2E_SCRATCH/cap-crop.png" "$E2E_SCRATCH/cap-face.png" 25) || fail "the caption of control $key could not be compared"
  [ "$d" -ge 30 ]
}

# From the main page with the dongle attached: Next, FILE chosen in the dialog, Update.
press_update_with() {
  wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"
  click_control 3
  wait_for_page update 20 || fail "Next did not lead to the update page"
  choose_file "$1"
  wait_control_state 4 normal 20 || fail "Update was not enabled after the file was chosen"
  click_control 4
}

# The same, until the updating page shows.
start_dongle_update() {
  press_update_with "$1"
  wait_for_page updating 20 || fail "Update did not lead to the updating page"
}
