#!/usr/bin/env bash
# Builds the Linux program and starts it from its ready-to-run folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset linux >/dev/null
# The program and what lies beside it in an install: presence library, skin and help.
cmake --build --preset linux --target HT40QUpdater CheckPidVid stage_files help_document
exec build/linux/stage/HT40QUpdater
