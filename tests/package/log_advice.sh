#!/usr/bin/env bash
# What an owner's text (the help, the Windows readme, the manual page) says
# about the diagnostic log, read from standard input: the folders it lies in,
# both of its files by the names the program gives them (the log, and the one
# the log becomes when it reaches its size limit), that limit, and advice to
# delete those two files and never a log folder: "LOG" is a name other
# programs' logs may share.
# Usage: log_advice.sh WHAT FOLDER... <TEXT
# Says FAIL for each fault and exits non-zero when there was one.
set -u
what=$1
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
failed=0
problem() { echo "FAIL: $what: $*" >&2; failed=1; }

# The names and the limit as the program has them.
base=$(sed -n 's/^inline const WString kFixedName = u"\(.*\)";$/\1/p' "$root/src/base/fixed_names.h")
log_suffix=$(grep -oE 'kFixedName \+ u"[^"]*"' "$root/src/base/diagnostic_log.cpp" | sed -E 's/.*u"(.*)"/\1/')
old_suffix=$(grep -oE 'path \+ u"[^"]*"' "$root/src/base/diagnostic_log.cpp" | sed -E 's/.*u"(.*)"/\1/')
limit=$(sed -n 's/.*kRotationSize = uint64_t{\([0-9]*\)} << 20;.*/\1 MB/p' "$root/src/base/diagnostic_log.h")
[ -n "$base" ] && [ -n "$log_suffix" ] && [ -n "$old_suffix" ] && [ -n "$limit" ] ||
  { echo "FAIL: the log's names or size limit could not be read from the program's source" >&2; exit 1; }
log=$base$log_suffix old=$base$log_suffix$old_suffix

# One line of text with single spaces and typed apostrophes, then one sentence a line.
flat=$(tr -s '[:space:]' ' ' | sed "s/’/'/g")
sentences=$(sed -E 's/([.!?]["”]?) ([A-Z"(])/\1\n\2/g' <<<"$flat")

for folder in "$@"; do
  grep -qF -- "$folder" <<<"$flat" || problem "does not say that the log lies in $folder"
done
grep -qF -- "$old" <<<"$flat" || problem "does not name the older log file \"$old\""
grep -qF -- "$log" <<<"${flat//"$old"/}" || problem "does not name the log file \"$log\""
grep -qF -- "$limit" <<<"$flat" || problem "does not say that the log is renamed at $limit"

# Deleting: some sentence names both files to delete, and none that names a log
# folder advises deleting a folder.
deleting=$(grep -E '\b[Dd]elete\b' <<<"$sentences")
both=0
while read -r sentence; do
  rest=${sentence//"$old"/}
  [[ $sentence == *"$old"* && $rest == *"$log"* ]] && both=1
done <<<"$deleting"
[ "$both" -eq 1 ] || problem "no sentence advises deleting both \"$log\" and \"$old\""
folder_advice=$(grep -E 'LOG[\\/]|LOG folder' <<<"$deleting" |
  grep -E '\b[Dd]elete ((the|that|this|its|the whole) )?((LOG|log) )?folder|\b[Dd]elete [^ ]*LOG[\\/]?([ .,;:]|$)')
[ -z "$folder_advice" ] || problem "advises deleting a log folder, which may hold other programs' logs: $folder_advice"
exit "$failed"
