#!/usr/bin/env bash
# Makes the unprivileged user that the tests run the updater and the device
# tests as (HT40Q_TEST_OWNER, "ht40q-owner" unless set), a system user with a
# home of its own, if the machine lacks it; run as root, again and again alike.
#
# The user must reach what it runs from the clone (the device tests' program
# and the presence library they load from the build), wherever the clone lies:
# a folder above it may be closed to other users (a `mktemp -d` folder is 0700,
# a home folder may be 0750). Each such folder gets an access list entry that
# lets this user alone pass through it (x): nothing to list or read, and no
# other user's rights change. The folders given an entry are printed, one a
# line, so that the caller can take the entries back when done
# (setfacl -x u:USER FOLDER).
set -euo pipefail
user=${HT40Q_TEST_OWNER:-ht40q-owner}
if ! id -u "$user" >/dev/null 2>&1; then
  useradd --system --create-home --shell /usr/sbin/nologin --comment "HT40Q updater tests" "$user"
fi
uid=$(id -u "$user")
gid=$(id -g "$user")
clone=$(cd "$(dirname "$0")/.." && pwd -P)
folder=
IFS=/ read -r -a parts <<<"${clone#/}"
for part in "" "${parts[@]}"; do
  folder+="${part:+/$part}"
  if ! setpriv --reuid="$uid" --regid="$gid" --init-groups test -x "${folder:-/}"; then
    setfacl -m "u:$user:x" "${folder:-/}"
    echo "${folder:-/}"
  fi
done
