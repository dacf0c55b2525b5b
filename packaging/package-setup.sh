# What both package scripts start from, sourced with their arguments
# [--facts=FILE] [--draft] STAGE_DIR OUTPUT_DIR VERSION: takes the maker's
# release facts (release-facts.sh, which stops a release that lacks one), and
# sets stage, out, version, here (the script's folder), root (the clone), work
# (a scratch folder removed at the end), and the fixed time (the last commit's),
# locale, zone and umask that make one commit give the same bytes.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/release-facts.sh"
stage=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"
export LC_ALL=C TZ=UTC
umask 022
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
