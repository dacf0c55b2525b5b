#!/usr/bin/env bash
# One commit builds the same release packages in any folder: the clone's files
# are copied into a folder of another name and depth, built there with the same
# preset, and every package file made there must equal this build's own (made
# by its release_package target).
# Usage: other_folder.sh PRESET BUILD_DIR
set -u
preset=$1
build=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/ht40q-elsewhere-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The copy has no history, so both builds take their time from this clone's last commit.
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct) || fail "the clone's last commit could not be read"
export SOURCE_DATE_EPOCH
# The files of the clone as they are now, with uncommitted changes, without what git ignores (the builds).
copy="$scratch/another/place/for-the-updater"
mkdir -p "$copy"
git -C "$root" ls-files -z --cached --others --exclude-standard |
  tar -C "$root" --null --ignore-failed-read -T - -cf - | tar -C "$copy" -xf - ||
  fail "the clone could not be copied"

(cd "$copy" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" --target release_package >/dev/null) ||
  fail "the packages could not be built in $copy"

made=$(find "$copy/build/$preset/packages" -type f | sort)
[ -n "$made" ] || fail "the build in $copy made no package"
while read -r package; do
  name=$(basename "$package")
  cmp "$build/packages/$name" "$package" || fail "$name differs when built in another folder"
  echo "same bytes: $name"
done <<<"$made"
echo "package ($preset, other folder): passed"
