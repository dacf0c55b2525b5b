#!/usr/bin/env bash
# The built help document: one picture per page of the program, each of the
# program window's size (as the harness took it), and the headings an owner
# looks for, with the program's version on the title page.
# Usage: help_document.sh HELP_PDF VERSION
set -u
pdf=$1 version=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
read -r width height <<<"$(identify -format '%w %h' "$root/help/images/main.png")"
failed=0
problem() { echo "FAIL: $*" >&2; failed=1; }

[ -s "$pdf" ] || { echo "FAIL: no help document at $pdf" >&2; exit 1; }
# pdfimages lists one row per picture: page, number, type, width, height, ...
listing=$(pdfimages -list "$pdf") || { echo "FAIL: pdfimages could not read $pdf" >&2; exit 1; }
pictures=$(awk 'NR > 2 && $3 == "image"' <<<"$listing" | wc -l)
windows=$(awk -v w="$width" -v h="$height" 'NR > 2 && $3 == "image" && $4 == w && $5 == h' <<<"$listing" | wc -l)
[ "$pictures" -eq 4 ] || problem "$pictures pictures instead of one per page (4):"$'\n'"$listing"
[ "$windows" -eq 4 ] || problem "$windows of the pictures have the window's size ${width}x$height:"$'\n'"$listing"

text=$(pdftotext -layout "$pdf" -) || { echo "FAIL: pdftotext could not read $pdf" >&2; exit 1; }
title=$(pdftotext -f 1 -l 1 "$pdf" -)
grep -qF "Version $version" <<<"$title" || problem "the title page does not show version $version: $title"
while read -r heading; do
  grep -qF "$heading" <<<"$text" || problem "no heading \"$heading\""
done <<'HEADINGS'
What the updater does
The main page
The update page
The updating page
The success page
Dongle file or headset file
"The file format is not supported!!"
"Update Fail"
The device is not found
The diagnostic log
Device access on Linux
HEADINGS
# What tells the two kinds of firmware file apart, and where the log lies.
for fact in ".ef" "HT40Q_6201" ".ff" "HT40Q_6202" 'C:\LOG\' "~/.local/state/LOG/" "70-ht40q-updater.rules"; do
  grep -qF -- "$fact" <<<"$text" || problem "the help does not mention $fact"
done
[ "$failed" -eq 0 ] && echo "help document: passed"
exit "$failed"
