#!/usr/bin/env bash
# Builds both programs and every test configuration, then runs every test:
# the unit tests (plain and under ASan + UBSan), the Linux backend and
# end-to-end tests under Xvfb, the Windows backend and end-to-end tests under
# Wine, the sanitized Linux program with bad skins, and bounded fuzz runs of the
# parsers and of whole skins loaded and painted by the dialog.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1

export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-ht40q-tests}"
export E2E_WINEPREFIX="$WINEPREFIX"

passed=0
failed=0
skipped=0
for preset in linux linux-asan windows fuzz; do
  echo "=== $preset: build"
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"; }; then
    echo "=== $preset: BUILD FAILED"
    failed=$((failed + 1))
    continue
  fi
  echo "=== $preset: test"
  log="build/$preset/ctest.log"
  ctest --preset "$preset" 2>&1 | tee "$log"
  # A test's line ends in its status and time: "Passed", "***Skipped", or a failure.
  all=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log")
  p=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log")
  s=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* \*\*\*Skipped +[0-9.]+ sec$' "$log")
  passed=$((passed + p))
  skipped=$((skipped + s))
  failed=$((failed + all - p - s))
done

echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
