#!/usr/bin/env bash
# Started where there is no display to open, the program says why on its error
# stream and ends with a failure, instead of ending silently.
set -u
program=$1
status=0
check() {
  local name=$1 want=$2
  shift 2
  local err code
  err=$("$@" "$program" 2>&1 >/dev/null)
  code=$?
  if [ "$code" -ne 1 ]; then
    echo "FAIL ($name): exit code $code, not 1" >&2
    status=1
  fi
  if ! grep -qF -- "$want" <<<"$err"; then
    echo "FAIL ($name): the error stream does not say \"$want\": ${err:-(nothing)}" >&2
    status=1
  fi
}
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
check "no display set" "$(basename "$program"): no display:" env -u DISPLAY -u WAYLAND_DISPLAY XDG_STATE_HOME="$state"
check "a display that is not there" "cannot open the display :87" env -u WAYLAND_DISPLAY DISPLAY=:87 XDG_STATE_HOME="$state"
[ "$status" -eq 0 ] && echo "passed: both starts told why there is no window"
exit "$status"
