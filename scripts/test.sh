#!/usr/bin/env bash
# Builds both programs and every test configuration, then runs every test:
# the unit tests (plain, under ASan + UBSan and under TSan), the Linux backend and
# end-to-end tests under Xvfb, the Windows backend and end-to-end tests under
# Wine, the sanitized Linux program with bad skins, and bounded fuzz runs of the
# parsers and of whole skins loaded and painted by the dialog.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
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
# Each run owns a Wine prefix: two programs in one prefix share the single-copy
# mutex, so a demo or another run in the same prefix would end this run's
# scenarios at once. The run's prefix is a copy of a prepared one, kept between
# runs, so that no scenario waits for Wine to make a prefix.
prepared_prefix="${WINEPREFIX:-$HOME/.wine-ht40q-tests}"
if [ ! -f "$prepared_prefix/system.reg" ]; then
  WINEPREFIX="$prepared_prefix" wineboot -i >/dev/null 2>&1
  WINEPREFIX="$prepared_prefix" wineserver -w
fi
run_prefix=$(mktemp -d /tmp/ht40q-wine-XXXXXX)
cp -a "$prepared_prefix/." "$run_prefix/"
# The scale scenario uses a prefix of its own beside the run's (E2E_WINEPREFIX-scale).
mkdir "$run_prefix-scale" && cp -a "$prepared_prefix/." "$run_prefix-scale/"
trap 'for p in "$run_prefix" "$run_prefix-scale"; do WINEPREFIX="$p" wineserver -k 2>/dev/null; rm -rf "$p"; done; take_back_passages' EXIT
export WINEPREFIX="$run_prefix"
export E2E_WINEPREFIX="$WINEPREFIX"

passed=0
failed=0
skipped=0
skipped_names=
for preset in linux linux-asan linux-tsan windows fuzz; do
  echo "=== $preset: build"
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"; }; then
    echo "=== $preset: BUILD FAILED"
    failed=$((failed + 1))
    continue
  fi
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
  ctest --preset "$preset" --no-tests=error 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  if [ "$preset" = windows ]; then
    kill "$xvfb" 2>/dev/null
    unset DISPLAY
  fi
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
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
