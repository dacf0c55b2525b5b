#!/usr/bin/env bash
# The built help document: one picture per page of the program, each of the
# program window's size (as the harness took it); the headings an owner looks
# for, with the program's version on the title page; the facts an owner needs,
# and none of the wrong ones it once gave; the log's two files and how to delete
# them; log lines printed as the log has them; every failure line the program
# writes, under the message the owner sees for it; the shipped access rule,
# whole; and ragged-right text.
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
# The text in reading order with every run of white space as one space, so
# that a sentence or a log line wrapped across lines still reads as one, and
# typographic apostrophes as typed ones. Page numbers are left out: a page's
# number would stand in the middle of a sentence that runs on to the next page.
flat=$(pdftotext "$pdf" - | tr -d '\f' | grep -vxE '[0-9]+' | tr -s '[:space:]' ' ' | sed "s/’/'/g")
title=$(pdftotext -f 1 -l 1 "$pdf" -)
grep -qF "Version $version" <<<"$title" || problem "the title page does not show version $version: $title"
while read -r heading; do
  grep -qF "$heading" <<<"$text" || problem "no heading \"$heading\""
done <<'HEADINGS'
What you need
Installing and removing
What the updater does
The main page
The update page
The updating page
The success page
Dongle file or headset file
"The file format is not supported!!"
"Update Fail"
After a failed update
The device is not found
The diagnostic log
Device access on Linux
HEADINGS

# What an owner must be told, in the words the help uses for it; a fact the
# help gives in more places than one, with the number of places last.
while IFS='|' read -r fact why places; do
  found=$(grep -oF -- "$fact" <<<"$flat" | wc -l)
  [ "$found" -ge "${places:-1}" ] || problem "the help says \"$fact\" $found times, not ${places:-1} ($why)"
done <<'FACTS'
.ef|the dongle's files
HT40Q_6201|the dongle's files
.ff|the headset's files
HT40Q_6202|the headset's files
C:\LOG\|where the log lies on Windows
~/.local/state/LOG/|where the log lies on Linux
->>>>|the burner's log line, as the log prints it
first and its last 64 KB|how much of the burner's report the log keeps
reaches 99% after about five minutes|how long the headset takes
99% means "still writing".|that the headset must stay on at 99%
within 15 minutes|the headset's time limit
within 3 minutes|the dongle's time limit
/usr/lib/udev/rules.d/70-ht40q-updater.rules|where the package puts the access rule
shows v0.0.0.0 instead of the device's version|what the missing access rule does
so Next is enabled either way|that the access rule does not decide Next
/usr/local/lib/ht40q-updater/burnPy|where the burner goes on Linux
burnPy.exe, into the same folder|where the burner goes on Windows
Extract the whole zip first|that the zip is extracted before the start
64-bit Windows 10 or Windows 11|the Windows systems
Debian 12, Ubuntu 22.04|the Linux systems
delete its folder|how to remove it on Windows
sudo apt remove ht40q-updater|how to remove it on Linux
switch the headset off first|how to update the dongle alone
the update page shows v1.0.5.2 for that file|the two forms of the version
the updater keeps running in the background until the burner has finished|closing the window during an update
you cancelled the file dialog|a cause of the refused file
the name holds no version|a cause of the refused file
the device went away|a cause of the refused file
LoadSkin: cannot read|a skin the program could not read
is too large for its pictures and is not drawn|a skin control too large to draw
[to be filled in by Corvane: the web page where the firmware files and the burner are published]|where the firmware comes from
may be refused the device in the same way, so install the rule before you update|v0.0.0.0 and the burner, where the version is shown and under the access rule|2
Do you need this update?|whether the chosen file is newer
Compare the first three numbers of the installed version with the file's|how the device's version and the file's are compared
The device's fourth number is not in the file's name|which of the device's numbers the file's name lacks
Then you need not update|that an equal or newer firmware needs no update
FACTS
# What the help must not say again: each was once wrong.
while IFS='|' read -r wrong why; do
  ! grep -qF -- "$wrong" <<<"$flat" || problem "the help says \"$wrong\" ($why)"
done <<'WRONG'
the update still works|with v0.0.0.0 the burner may be refused the device as the updater was
adds to the same file at every run|the log is renamed at its size limit
WRONG
bash "$root/tests/package/log_advice.sh" "the help" 'C:\LOG\' '~/.local/state/LOG/' '$XDG_STATE_HOME/LOG/' <<<"$flat" ||
  failed=1
# asciidoctor's replacements would turn "->" into an arrow and "..." into an
# ellipsis; log text is printed as the log has it.
for replaced in "→" "…"; do
  ! grep -qF "$replaced" <<<"$flat" || problem "the help prints \"$replaced\" where log text was meant"
done

# Each failure cause: the message box's line, then the log line it comes with.
while IFS='|' read -r message line; do
  grep -qF -- "$message $line" <<<"$flat" || problem "the help does not show \"$message\" with its log line \"$line\""
done <<'CAUSES'
The burner reported an error.|UpdateFall: OnTimer-TIMER_TYPE_DONGLE-Error(3-99)
The burner stopped with an error (exit code N).|UpdateFall: RunBurnerWorker - burnPy exit code N
The burner stopped before it finished.|UpdateFall: RunBurnerWorker - burnPy ended abnormally
The updater could not tell whether the burner finished. Try the update again.|UpdateFall: RunBurnerWorker - the burner's end could not be read
The burner could not be started. Put burnPy beside the updater.|UpdateFall: RunBurnerWorker - burnPy could not be started
The dongle was unplugged during the update.|UpdateFall: OnCheckPVID - DevDongle
The headset was switched off or went out of reach during the update.|UpdateFall: OnCheckPVID - DevHeadset
The update took longer than 3 minutes.|UpdateFall: OnTimer-TIMER_UPDATE > 60*3*1000ms
The update took longer than 15 minutes.|UpdateFall: OnTimer-TIMER_UPDATE > 60*15*1000ms - DevHeadset
No device was connected when the update started.|UpdateFall: m_icurUpdateType == NODEVICE
An earlier update is still writing to the device. Wait for it to end, then try again.|UpdateFall: StartBurner - an earlier burnPy still runs
The firmware file is no longer there.|UpdateFall: firmware file missing: PATH
CAUSES
# Every failure and skin line the program can write (the text before anything it adds).
lines=$(grep -rhoE 'u"(UpdateFall|LoadSkin): [^"]*"' "$root/src" | sed -e 's/^u"//' -e 's/"$//' | sort -u)
grep -q '^UpdateFall: ' <<<"$lines" || problem "no UpdateFall line found in the program's source"
while read -r line; do
  [ -z "$line" ] || grep -qF -- "$line" <<<"$flat" || problem "the help does not explain the log line \"$line\""
done <<<"$lines"

# The Linux program's advice when a device refuses it, as the log prints it.
advice=$(sed -n '/^WString LinuxHid::RefusedAdvice/,/^}/p' "$root/src/platform/linux/hid.cpp" |
  grep -oE 'u"[^"]*"' | sed -e 's/^u"//' -e 's/"$//' | tr -d '\n')
[ -n "$advice" ] && grep -qF -- "refused; $advice" <<<"$flat" ||
  problem "the help does not show the program's advice for a refused device: \"$advice\""

# The access rule's match lines, each whole on one line, as an owner copies them.
trimmed=$(sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"$text")
while read -r rule; do
  grep -qxF -- "$rule" <<<"$trimmed" || problem "the help does not show the rule line whole: $rule"
done < <(grep -v '^#' "$root/packaging/linux/70-ht40q-updater.rules" | grep .)

# Justified text ends line after line flush with the right margin; ragged-right
# text seldom does. Counted on the lines of running text (four words or more)
# after the title page, leaving out the contents' dotted lines.
flush=$(pdftotext -bbox-layout "$pdf" - | python3 -c '
import sys, xml.etree.ElementTree as ET
X = "{http://www.w3.org/1999/xhtml}"
lines = flush = 0
for page in list(ET.parse(sys.stdin).iter(X + "page"))[1:]:
    rows = [l for l in page.iter(X + "line") if len(list(l.iter(X + "word"))) >= 4]
    if not rows: continue
    right = float(page.get("width")) - min(float(l.get("xMin")) for l in rows)
    for l in rows:
        if " . ." in " ".join(w.text for w in l.iter(X + "word")): continue
        lines += 1
        flush += float(l.get("xMax")) > right - 0.5
print(lines, flush)') || problem "the help's text could not be laid out"
read -r running flush_right <<<"$flush"
[ "${running:-0}" -gt 0 ] && [ $((flush_right * 10)) -lt "$running" ] ||
  problem "$flush_right of $running lines end flush with the right margin: the text is justified, not left-aligned"
[ "$failed" -eq 0 ] && echo "help document: passed"
exit "$failed"
