# Shared helpers of the end-to-end scripts: a private X display, an owner's
# install in a scratch folder, and waits on what can be seen (windows, log lines).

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

# Starts Xvfb on the first free display number and exports DISPLAY.
start_display() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    E2E_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 100); do
      xdpyinfo >/dev/null 2>&1 && return 0
      kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
  done
  fail "no X display could be started"
}

stop_display() { [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null; true; }

# Waits until a visible window with the program's caption exists; prints its id.
wait_for_window() {
  local timeout=$1 id
  for _ in $(seq 1 $((timeout * 10))); do
    id=$(xdotool search --onlyvisible --name "^${E2E_TITLE}\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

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
