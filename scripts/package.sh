#!/usr/bin/env bash
# Builds the release packages from this clone with the release presets, which
# need only what the program and its packages need (no tests, no -Werror): the
# Debian package into build/linux-release/packages/, and the Windows zip with
# the zip of the program's debug information into build/windows-release/packages/.
# The maker's facts come from packaging/release-facts.conf: while one is unset
# the build stops and names it, unless it is asked for a draft, which shows
# draft marks in their place and says so. The Windows program and presence
# library are signed when HT40Q_SIGN_CERT and HT40Q_SIGN_KEY name a certificate
# and its key (see packaging/windows/sign.sh); otherwise the build says that it
# leaves them unsigned.
# Usage: package.sh [--draft]
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") draft=OFF ;;
  --draft) draft=ON ;;
  *)
    echo "usage: $0 [--draft]" >&2
    exit 2
    ;;
esac
bash scripts/install-deps.sh release
for preset in linux-release windows-release; do
  cmake --preset "$preset" -DUPDATER_DRAFT_RELEASE="$draft" >/dev/null
  cmake --build --preset "$preset" --target release_package
done
