#!/usr/bin/env bash
# A release build configures with only what the program and its packages need:
# the release preset, in scratch folders, with the tests' frameworks and tools
# out of reach (GoogleTest and Google Benchmark disabled, umockdev's pkg-config
# file and Wine, Orca, the clang tools, Xvfb and xdotool off the PATH). It
# configures with every release fact set, registers no test and leaves out
# -Werror; it refuses while a fact is unset, naming each with the facts file;
# as a draft it configures and warns, naming them. The same hidden tools stop
# the Linux tests' configure, so they really are out of reach.
# Usage: release_configure.sh CMAKE PRESET (linux-release or windows-release)
set -u
cmake=$1 preset=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/ht40q-release-configure-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0
problem() { echo "FAIL: $*" >&2; failed=1; }
facts=(firmware-source support-contact dongle-recovery headset-recovery maintainer)

# A PATH of every program on the PATH but the tests' tools, and a pkg-config
# search path of every library but umockdev.
hidden='^(wine.*|orca|clang-tidy.*|run-clang-tidy.*|clang-format.*|umockdev-.*|Xvfb|xdotool)$'
# Links to the first of each name, as a lookup finds it.
link_all_but() {
  local pattern=$1 into=$2 dir file
  local -A seen=()
  local -a files=()
  while read -r dir; do
    for file in "$dir"/*; do
      [ -f "$file" ] && [ -z "${seen[${file##*/}]:-}" ] && [[ ! "${file##*/}" =~ $pattern ]] || continue
      seen[${file##*/}]=1
      files+=("$file")
    done
  done
  mkdir "$into" && ln -s "${files[@]}" "$into/"
}
tr ':' '\n' <<<"$PATH" | link_all_but "$hidden" "$scratch/bin"
pkg-config --variable pc_path pkg-config | tr ':' '\n' | link_all_but '^umockdev' "$scratch/pkgconfig"
for tool in wine orca clang-tidy umockdev-run; do
  ! PATH="$scratch/bin" command -v "$tool" >/dev/null || problem "$tool is not hidden from the release build"
done

cat >"$scratch/complete.conf" <<'FACTS'
firmware-source = https://firmware.test-maker.example/ht40q
support-contact = help@test-maker.example
dongle-recovery = Plug the dongle in while holding its button.
headset-recovery = Hold the headset's power key for ten seconds.
maintainer = Test Maker <packages@test-maker.example>
FACTS

# facts file | draft | tests | what linux-release and windows-release do then:
#   release (configures, no test, no -Werror), draft (configures, warns),
#   refused (names the unset facts), tests (configures the tests), no-tests (GoogleTest is missing)
while IFS='|' read -r facts_file draft tests linux_outcome windows_outcome; do
  [ "$preset" = linux-release ] && outcome=$linux_outcome || outcome=$windows_outcome
  label="$(basename "$facts_file"), draft $draft, tests $tests"
  build="$scratch/build-$draft-$tests-$(basename "$facts_file" .conf)"
  output=$(cd "$root" && PATH="$scratch/bin" PKG_CONFIG_LIBDIR="$scratch/pkgconfig" "$cmake" --preset "$preset" \
    -B "$build" -DUPDATER_RELEASE_FACTS="$facts_file" -DUPDATER_DRAFT_RELEASE="$draft" -DUPDATER_TESTS="$tests" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON 2>&1)
  status=$?
  tests_registered=$(ctest --test-dir "$build" -N 2>/dev/null | sed -n 's/^Total Tests: //p')
  case $outcome in
    release | draft | tests)
      [ "$status" -eq 0 ] || { problem "$label: the configure failed:"$'\n'"$output"; continue; } ;;
    refused | no-tests)
      [ "$status" -ne 0 ] || { problem "$label: the configure did not refuse"; continue; } ;;
  esac
  case $outcome in
    release)
      ! grep -q 'DRAFT' <<<"$output" || problem "$label: a release build calls itself a draft"
      [ "$tests_registered" = 0 ] || problem "$label: $tests_registered tests are registered"
      ! grep -qE -- '-Werror( |$)' "$build/build.ninja" || problem "$label: the build treats warnings as errors"
      targets=$(ninja -C "$build" -t targets all 2>/dev/null)
      for target in HT40QUpdater CheckPidVid help_document release_package; do
        grep -qE "^$target(:| )" <<<"$targets" || problem "$label: no target $target"
      done
      for target in unit_tests linux_backend_tests win32_backend_tests gtest benchmarks fake_burner; do
        ! grep -qE "^$target(:| )" <<<"$targets" || problem "$label: the release build has the tests' target $target"
      done
      ;;
    draft | refused)
      [ "$outcome" = refused ] || grep -q 'DRAFT RELEASE' <<<"$output" || problem "$label: the draft does not say so"
      grep -qF "$facts_file" <<<"$output" || problem "$label: the facts file is not named:"$'\n'"$output"
      for fact in "${facts[@]}"; do
        grep -qE "\b$fact\b" <<<"$output" || problem "$label: the unset fact $fact is not named"
      done
      ;;
    tests)
      [ "${tests_registered:-0}" -gt 0 ] || problem "$label: no test is registered"
      ;;
    no-tests)
      grep -q 'GTest' <<<"$output" || problem "$label: the configure failed, but not for GoogleTest:"$'\n'"$output"
      ;;
  esac
  echo "$label: $outcome"
done <<CASES
$scratch/complete.conf|OFF|OFF|release|release
$root/packaging/release-facts.conf|OFF|OFF|refused|refused
$root/packaging/release-facts.conf|ON|OFF|draft|draft
$scratch/complete.conf|OFF|ON|no-tests|tests
CASES
[ "$failed" -eq 0 ] && echo "release configure ($preset): passed"
exit "$failed"
