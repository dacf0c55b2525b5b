#!/usr/bin/env bash
# The screenshot comparison of the end-to-end scripts: a count for pictures of
# one size, and a failure, never a count, for a missing picture, a picture of
# another size or a file that is no picture; a page without its reference fails.
# Usage: compare_test.sh
set -u
. "$(dirname "$0")/lib.sh"
E2E_SCRATCH=$(mktemp -d /tmp/ht40q-compare-XXXXXX)
trap 'rm -rf "$E2E_SCRATCH"' EXIT
cd "$E2E_SCRATCH" || exit 1

convert -size 40x30 xc:white page.png
convert page.png -fill black -draw 'point 3,4' one_dot.png
convert page.png -fill black -draw 'rectangle 0,0,9,9' square.png
convert -size 41x30 xc:white wider.png
echo 'not a picture' >text.png

failures=0
check() {
  local what=$1 want=$2 got status
  got=$(pixels_differing "${@:3}" 2>/dev/null)
  status=$?
  [ "$status" -ne 0 ] && got="failed($status)"
  [ "$got" = "$want" ] || {
    echo "FAIL: $what: got $got, want $want"
    failures=$((failures + 1))
  }
}
check "one picture twice" 0 page.png page.png 15
check "one pixel" 1 page.png one_dot.png 15
check "a square" 100 square.png page.png 15
check "within the fuzz" 0 page.png one_dot.png 100
check "another size" "failed(2)" page.png wider.png 15
check "another size, first" "failed(2)" wider.png page.png 15
check "missing picture" "failed(2)" page.png missing.png 15
check "missing reference" "failed(2)" missing.png page.png 15
check "not a picture" "failed(2)" page.png text.png 15

# A page whose reference is missing fails at once, without waiting.
E2E_REFERENCE="$E2E_SCRATCH/no-references" E2E_WRITE_REFERENCES=0
if wait_for_page main 1 2>/dev/null; then
  echo "FAIL: a page without a reference picture was taken as shown"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "compare: passed"
