#!/usr/bin/env bash
# Builds both programs and every test configuration, then runs every test:
# the unit tests (plain, under ASan + UBSan and under TSan), the Linux backend and
# end-to-end tests under Xvfb, the Windows backend and end-to-end tests under
# Wine, the sanitized Linux program with bad skins, and bounded fuzz runs of the
# parsers and of whole skins loaded and painted by the dialog.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
installed=$SECONDS
# The updater and the device tests run as an unprivileged user, as an owner runs
# the updater; the passages granted it to reach the clone are taken back at the end.
owner_passages=$(bash scripts/owner-user.sh) || exit 1
take_back_passages() {
  local folder
  while read -r folder; do
    [ -n "$folder" ] && setfacl -x "u:${HT40Q_TEST_OWNER:-ht40q-owner}" "$folder"
  done <<<"$owner_passages"
}
trap take_back_passages EXIT

export WINEDEBUG=-all
# The run's Wine prefixes are copies of a prepared one, kept between runs, so
# that no test waits for Wine to make a prefix: one that the backend tests
# share, and one that each end-to-end scenario copies into a prefix of its own
# (tests/e2e/lib.sh), never run in itself. Neither is the prepared one, which a
# demo or another run may use.
prepared_prefix="${WINEPREFIX:-$HOME/.wine-ht40q-tests}"
if [ ! -f "$prepared_prefix/system.reg" ]; then
  WINEPREFIX="$prepared_prefix" wineboot -i >/dev/null 2>&1
  WINEPREFIX="$prepared_prefix" wineserver -w
fi
run_prefixes=$(mktemp -d /tmp/ht40q-wine-XXXXXX)
for copy in backend scenarios; do
  mkdir "$run_prefixes/$copy" && cp -a "$prepared_prefix/." "$run_prefixes/$copy/"
done
trap 'WINEPREFIX="$run_prefixes/backend" wineserver -k 2>/dev/null; rm -rf "$run_prefixes"; take_back_passages' EXIT
export WINEPREFIX="$run_prefixes/backend"
export E2E_WINEPREFIX="$run_prefixes/scenarios"

# Tests run side by side: the scenarios mostly wait on what a window shows, and
# each is a world of its own. Tests that keep both cores busy say so to CTest
# (PROCESSORS), which then runs fewer beside them.
jobs=$(($(nproc) * 3))
prepared=$SECONDS
passed=0
failed=0
skipped=0
skipped_names=
times=
for preset in linux linux-asan linux-tsan windows fuzz; do
  echo "=== $preset: build"
  start=$SECONDS
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"; }; then
    echo "=== $preset: BUILD FAILED"
    failed=$((failed + 1))
    times+="  $preset: build failed after $((SECONDS - start)) s"$'\n'
    continue
  fi
  built=$SECONDS
  echo "=== $preset: test"
  log="build/$preset/ctest.log"
  if [ "$preset" = windows ]; then
    # One X display for the backend tests that create windows (the end-to-end
    # scenarios start their own). It comes first: Wine's desktop process, started
    # with the server below, stays on the display it found.
    ready=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 200); do [ "$(wc -l <"$ready")" -ge 1 ] && break; sleep 0.05; done
    [ "$(wc -l <"$ready")" -ge 1 ] && export DISPLAY=":$(head -n 1 "$ready")"
    rm -f "$ready"
    # Each Windows test is a Wine process of its own: a Wine server that outlives
    # each by 10 s, with its helper processes started apart from CTest's output,
    # spares each test the server's start and stop.
    wineserver -p10 && wine cmd /c exit >/dev/null 2>&1
  fi
  # The fuzzers run for a fixed time each: one per core, so that each does the work it does alone.
  ctest --preset "$preset" --no-tests=error --parallel "$([ "$preset" = fuzz ] && nproc || echo "$jobs")" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  if [ "$preset" = windows ]; then
    kill "$xvfb" 2>/dev/null
    unset DISPLAY
  fi
  times+="  $preset: build $((built - start)) s, tests $((SECONDS - built)) s"$'\n'
  # A test's line ends in its status and time: "Passed", "***Skipped", or a failure.
  all=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log")
  p=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log")
  skips=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped +[0-9.]+ sec$' "$log" |
    sed -E "s/^.*Test +#[0-9]+: ([^ ]+) .*/  skipped: $preset \1/")
  s=$(grep -c . <<<"$skips")
  passed=$((passed + p))
  skipped=$((skipped + s))
  [ -n "$skips" ] && skipped_names+="$skips"$'\n'
  failed=$((failed + all - p - s))
  # A run that CTest itself calls failed, or one that found no test, is a failure
  # even when no test line says so.
  if [ "$all" -eq 0 ] || { [ "$status" -ne 0 ] && [ $((all - p - s)) -eq 0 ]; }; then
    echo "=== $preset: CTest FAILED (exit status $status, $all tests)"
    failed=$((failed + 1))
  fi
done

printf '%s' "$skipped_names"
# Where the time went, so that a slowdown is seen the day it lands.
echo "seconds: installs $installed, test user and Wine prefixes $((prepared - installed)), then per preset:"
printf '%s' "$times"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
