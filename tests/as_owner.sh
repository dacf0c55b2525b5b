#!/usr/bin/env bash
# Runs a command as an owner of the machine runs the updater: as an ordinary
# user. Started as root (as the tests are in CI), it drops to the unprivileged
# test user (HT40Q_TEST_OWNER, "ht40q-owner" unless set; scripts/owner-user.sh
# makes it), with that user's groups and HOME, USER and LOGNAME, the rest of
# the environment kept; as any other user it runs the command unchanged. The
# device tests run through it (their CROSSCOMPILING_EMULATOR), and so does the
# updater in the end-to-end scenarios.
# Usage: as_owner.sh COMMAND [ARGUMENT...]
set -u
[ "$(id -u)" -eq 0 ] || exec "$@"
user=${HT40Q_TEST_OWNER:-ht40q-owner}
if ! entry=$(getent passwd "$user"); then
  echo "as_owner.sh: no user $user to run $1 as; bash scripts/owner-user.sh makes it" >&2
  exit 126
fi
IFS=: read -r _ _ uid gid _ home _ <<<"$entry"
drop=(setpriv --reuid="$uid" --regid="$gid" --init-groups)
# A command the user cannot reach is named, with the way to let the user reach it.
if [[ $1 == */* ]] && ! "${drop[@]}" test -x "$1"; then
  echo "as_owner.sh: $user cannot reach $1; bash scripts/owner-user.sh lets it through the folders above the clone" >&2
  exit 126
fi
exec "${drop[@]}" env HOME="$home" USER="$user" LOGNAME="$user" "$@"
