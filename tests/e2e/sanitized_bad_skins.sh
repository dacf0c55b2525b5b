#!/usr/bin/env bash
# The real Linux program, built with AddressSanitizer and UndefinedBehaviorSanitizer,
# started with one bad skin after another: a missing or unreadable skin, numbers
# at the ends of their range, pictures and controls too large. Each time the
# window must show, paint and close normally, with no sanitizer report and the
# expected log line.
# Usage: sanitized_bad_skins.sh PATH_TO_SANITIZED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
program=$1
E2E_SCRATCH=$(mktemp -d /tmp/ht40q-bad-skins-XXXXXX)
trap 'stop_display; rm -rf "$E2E_SCRATCH"' EXIT
start_display
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 GSETTINGS_BACKEND=memory

# Replaces the value of KEY in the skin file SKIN_INI.
set_entry() { sed -i -e "s|^$2=[^\r]*|$2=$3|" "$1"; }

# Runs one case: NAME, the expected log line ("" for none), the expected window
# size ("" for any), then the command that spoils the case's copy of the skin.
# A case_env set for the call ("GDK_SCALE=2") is the program's environment too.
run_case() {
  local name=$1 expected=$2 size=$3
  shift 3
  local install="$E2E_SCRATCH/$name" pid window width height
  mkdir -p "$install/state" "$install/runtime" && chmod 700 "$install/runtime"
  cp "$program" "$install/" && cp -r "$E2E_SKIN" "$install/skins"
  "$@"
  env ${case_env:-} XDG_STATE_HOME="$install/state" XDG_RUNTIME_DIR="$install/runtime" \
    "$install/$(basename "$program")" >"$install/out.txt" 2>&1 &
  pid=$!
  E2E_LOG="$install/state/LOG/$E2E_TITLE.log"
  for _ in $(seq 1 900); do
    window=$(xdotool search --onlyvisible --name "^${E2E_TITLE}\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$name: no window (the program $(kill -0 "$pid" 2>/dev/null && echo runs || echo ended)): $(cat "$install/out.txt")"
  # Every paint of the window has run once the program answers again.
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "$name: the program ended: $(tail -n 30 "$install/out.txt")"
  if [ -n "$size" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
    [ "${WIDTH}x${HEIGHT}" = "$size" ] || fail "$name: the window is ${WIDTH}x${HEIGHT}, not $size"
  fi
  xdotool windowfocus "$window" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
  wait_for_exit "$pid" 60 || { kill "$pid"; fail "$name: Alt+F4 did not close the window"; }
  [ "$E2E_EXIT" -eq 0 ] || fail "$name: ended with $E2E_EXIT: $(tail -n 30 "$install/out.txt")"
  if grep -qE 'runtime error|AddressSanitizer|CRITICAL' "$install/out.txt"; then
    fail "$name: $(grep -m 5 -E 'runtime error|AddressSanitizer|CRITICAL' "$install/out.txt")"
  fi
  if [ -n "$expected" ]; then
    [ "$(log_messages | grep -cxF "$expected")" -eq 1 ] || fail "$name: no single \"$expected\" in: $(log_messages)"
  fi
  echo "$name: passed"
}

huge="$(dirname "$0")/fixtures/huge.png"  # 20000 x 20000 pixels in 157 bytes
run_case missing_skin "LoadSkin: cannot read $E2E_SCRATCH/missing_skin/skins/skin.ini" 483x328 \
  rm "$E2E_SCRATCH/missing_skin/skins/skin.ini"
run_case unreadable_background "LoadSkin: cannot read $E2E_SCRATCH/unreadable_background/skins/background.png" 483x328 \
  cp /dev/null "$E2E_SCRATCH/unreadable_background/skins/background.png"
run_case huge_background "LoadSkin: cannot read $E2E_SCRATCH/huge_background/skins/background.png" 483x328 \
  cp "$huge" "$E2E_SCRATCH/huge_background/skins/background.png"
run_case logo_overflow "" "" set_entry "$E2E_SCRATCH/logo_overflow/skins/skin.ini" LOGO "logo,-2147483648,10,-20,28,logo.png,0"
run_case button_below_range "" "" set_entry "$E2E_SCRATCH/button_below_range/skins/skin.ini" 3 \
  "button,-2000000000,-2000000000,-294967296,-294967296,Next,FALSE"
run_case button_at_range_end "" "" set_entry "$E2E_SCRATCH/button_at_range_end/skins/skin.ini" 3 \
  "button,2147483647,2147483647,2147483647,2147483647,Next,FALSE"
run_case wide_text "" "" set_entry "$E2E_SCRATCH/wide_text/skins/skin.ini" TITILE "title,0,0,3000000,24,Wide,0"
run_case huge_control "LoadSkin: MAIN 7 (8000x8000) is too large for its pictures and is not drawn" "" \
  set_entry "$E2E_SCRATCH/huge_control/skins/skin.ini" 7 "filebtn,0,0,8000,8000,Choose,FALSE"
run_case huge_logo "" "" cp "$huge" "$E2E_SCRATCH/huge_logo/skins/logo.png"

# Replaces the file SKIN_FILE by a named pipe, which no writer ever opens.
make_pipe() { rm -f "$1" && mkfifo "$1"; }
run_case skin_file_pipe "LoadSkin: cannot read $E2E_SCRATCH/skin_file_pipe/skins/skin.ini" 483x328 \
  make_pipe "$E2E_SCRATCH/skin_file_pipe/skins/skin.ini"
run_case control_picture_pipe "Skin: cannot read $E2E_SCRATCH/control_picture_pipe/skins/close_over.png" "" \
  make_pipe "$E2E_SCRATCH/control_picture_pipe/skins/close_over.png"
run_case page_picture_pipe "Skin: cannot read $E2E_SCRATCH/page_picture_pipe/skins/logo.png" "" \
  make_pipe "$E2E_SCRATCH/page_picture_pipe/skins/logo.png"
run_case background_pipe "LoadSkin: cannot read $E2E_SCRATCH/background_pipe/skins/background.png" 483x328 \
  make_pipe "$E2E_SCRATCH/background_pipe/skins/background.png"
run_case font_pipe "" "" make_pipe "$E2E_SCRATCH/font_pipe/skins/Fonts/DejaVuSans.ttf"
# A picture cut off in its pixel data.
cut_file() { head -c "$2" "$1" >"$1.cut" && mv "$1.cut" "$1"; }
run_case cut_background "LoadSkin: cannot read $E2E_SCRATCH/cut_background/skins/background.png" 483x328 \
  cut_file "$E2E_SCRATCH/cut_background/skins/background.png" 3000
run_case cut_logo "Skin: cannot read $E2E_SCRATCH/cut_logo/skins/logo.png" "" \
  cut_file "$E2E_SCRATCH/cut_logo/skins/logo.png" 200
# Twins of the plain pictures' own size, at twice the density: the Next button's
# face would be cut and the logo stretched.
twin="$E2E_SCRATCH/wrong_twins/skins"
case_env=GDK_SCALE=2 run_case wrong_twins \
  "Skin: $twin/button_normal@2x.png is not twice the size of $twin/button_normal.png and is not used" "" \
  cp "$twin/button_normal.png" "$twin/button_normal@2x.png"
# A skin file of 50 MB is not read at all: the skin's bound is 1 MB.
run_case huge_skin_file "LoadSkin: cannot read $E2E_SCRATCH/huge_skin_file/skins/skin.ini" 483x328 \
  truncate -s 50M "$E2E_SCRATCH/huge_skin_file/skins/skin.ini"
echo "sanitized bad skins: passed"
