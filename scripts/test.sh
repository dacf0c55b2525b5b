#!/usr/bin/env bash
# Builds both programs and every test configuration, then runs every test:
# the unit tests (plain, under ASan + UBSan and under TSan), the Linux backend and
# end-to-end tests under Xvfb, the Windows backend and end-to-end tests under
# Wine, the sanitized Linux program with bad skins, and bounded fuzz runs of the
# parsers and of whole skins loaded and painted by the dialog.
#
# The work runs in two lanes, so that the machine's cores and its network are
# busy together: the builds, one preset after another (the Linux ones while the
# rest of the packages install), and the tests, each preset's as soon as it is
# built (the builds then yield the cores to them). The fuzzers run last, alone.
set -uo pipefail
cd "$(dirname "$0")/.."
# The Windows tests, the longest, start early; the cross compiler they need
# installs meanwhile.
presets=(linux linux-tsan windows linux-asan fuzz)
lanes=$(mktemp -d /tmp/ht40q-test-run-XXXXXX)

# What the Linux builds need comes first; the rest installs beside their builds.
bash scripts/install-deps.sh linux-builds || exit 1
installed=$SECONDS

export WINEDEBUG=-all
# The run's Wine prefixes are copies of a prepared one, kept between runs, so
# that no test waits for Wine to make a prefix: one that the backend tests
# share, and one that each end-to-end scenario copies into a prefix of its own
# (tests/e2e/lib.sh), never run in itself. Neither is the prepared one, which a
# demo or another run may use.
prepared_prefix="${WINEPREFIX:-$HOME/.wine-ht40q-tests}"
export WINEPREFIX="$lanes/wine-backend"
export E2E_WINEPREFIX="$lanes/wine-scenarios"

# The rest of the packages; then the unprivileged user that the updater and the
# device tests run as, as an owner runs the updater (the passages granted it to
# reach the clone are kept in passages, to be taken back at the end); then the
# Wine prefixes. Its exit status lands in prepared.
prepare() {
  bash scripts/install-deps.sh || return 1
  echo "$SECONDS" >"$lanes/installed-all"
  bash scripts/owner-user.sh >"$lanes/passages" || return 1
  if [ ! -f "$prepared_prefix/system.reg" ]; then
    WINEPREFIX="$prepared_prefix" wineboot -i >/dev/null 2>&1
    WINEPREFIX="$prepared_prefix" wineserver -w
  fi
  local copy
  for copy in "$WINEPREFIX" "$E2E_WINEPREFIX"; do
    mkdir "$copy" && cp -a "$prepared_prefix/." "$copy/" || return 1
  done
  # The scenarios' copies are ready to run in as they are.
  bash tests/e2e/wine_prefix.sh "$E2E_WINEPREFIX"
}
(
  prepare >"$lanes/prepare.log" 2>&1
  echo $? >"$lanes/prepared"
) &

take_back() {
  local folder
  while read -r folder; do
    [ -n "$folder" ] && setfacl -x "u:${HT40Q_TEST_OWNER:-ht40q-owner}" "$folder"
  done <"$lanes/passages"
  WINEPREFIX="$lanes/wine-backend" wineserver -k 2>/dev/null
  local lane
  for lane in $(jobs -p); do end_tree "$lane"; done
  rm -rf "$lanes"
}
# Ends a process and every process under it (a lane left running by an early end).
end_tree() {
  local child
  for child in $(pgrep -P "$1"); do end_tree "$child"; done
  kill "$1" 2>/dev/null
}
touch "$lanes/passages"
trap take_back EXIT

# Waits until FILE exists; prints its first line.
wait_for_file() {
  until [ -f "$1" ]; do sleep 1; done
  head -n 1 "$1"
}

# Waits until the rest of the packages is installed, or its install has failed.
wait_for_installs() {
  until [ -f "$lanes/installed-all" ] || [ -f "$lanes/prepared" ]; do sleep 1; done
}

# The build lane: each preset's build, its log in the run's folder and its
# outcome in built-PRESET ("ok" or "failed", then its seconds). The Windows and
# fuzz builds need the cross compiler and clang from the rest of the packages.
build_lane() {
  local preset start outcome
  for preset in "${presets[@]}"; do
    [ "$preset" = windows ] && wait_for_installs
    start=$SECONDS
    outcome=failed
    nice -n 10 cmake --preset "$preset" >"$lanes/build-$preset.log" 2>&1 &&
      nice -n 10 cmake --build --preset "$preset" --parallel "$(nproc)" >>"$lanes/build-$preset.log" 2>&1 && outcome=ok
    printf '%s\n%s\n' "$outcome" $((SECONDS - start)) >"$lanes/built-$preset"
  done
}
build_lane &

# Tests run side by side: the scenarios mostly wait on what a window shows, and
# each is a world of its own. Tests that keep both cores busy say so to CTest
# (PROCESSORS), which then runs fewer beside them. The fuzzers run for a fixed
# time each: one per core, so that each does the work it does alone.
jobs=$(($(nproc) * 3))
if [ "$(wait_for_file "$lanes/prepared")" != 0 ]; then
  cat "$lanes/prepare.log"
  echo "=== the machine could not be prepared for the tests"
  exit 1
fi
prepared=$SECONDS

passed=0
failed=0
skipped=0
skipped_names=
times=
for preset in "${presets[@]}"; do
  outcome=$(wait_for_file "$lanes/built-$preset")
  build_seconds=$(sed -n 2p "$lanes/built-$preset")
  if [ "$outcome" != ok ]; then
    cat "$lanes/build-$preset.log"
    echo "=== $preset: BUILD FAILED"
    failed=$((failed + 1))
    times+="  $preset: build failed after $build_seconds s"$'\n'
    continue
  fi
  echo "=== $preset: built in $build_seconds s; test"
  start=$SECONDS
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
    # Each Windows backend test is a Wine process of its own, in one Wine session
    # that stays up for the whole run, started here, apart from CTest's output:
    # a test that started the session would hand its helper processes its output
    # (tests/win32/wine_on_display.sh says why that must not happen).
    wineserver -p && wine cmd /c exit >/dev/null 2>&1
  fi
  ctest --preset "$preset" --no-tests=error --parallel "$([ "$preset" = fuzz ] && nproc || echo "$jobs")" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  if [ "$preset" = windows ]; then
    wineserver -k
    kill "$xvfb" 2>/dev/null
    unset DISPLAY
  fi
  times+="  $preset: build $build_seconds s, tests $((SECONDS - start)) s"$'\n'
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
# Where the time went, so that a slowdown is seen the day it lands. The builds
# overlap the installs and the tests: a preset's build seconds are its own lane's.
echo "seconds: installs for the Linux builds $installed, all installs $(head -n 1 "$lanes/installed-all"), machine ready for the tests $prepared, whole run $SECONDS; per preset:"
printf '%s' "$times"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
