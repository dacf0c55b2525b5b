#!/usr/bin/env bash
# Signs Windows programs in place with Authenticode (osslsigncode, SHA-256) when
# the builder names a certificate and its private key, and says so and leaves
# them unsigned otherwise. The certificate never lives in the clone: it comes
# from files named in the environment.
#   HT40Q_SIGN_CERT       the certificate, with the chain up to its issuer (PEM or DER)
#   HT40Q_SIGN_KEY        its private key
#   HT40Q_SIGN_PASS_FILE  a file holding the key's password, if it has one
#   HT40Q_SIGN_TIMESTAMP  an RFC 3161 timestamp server, if the signature is to outlive the certificate
# The signing time is SOURCE_DATE_EPOCH, so that one commit signed with one RSA
# key gives the same bytes; a timestamp server's answer differs at every call.
# Usage: sign.sh FILE...
set -euo pipefail
cert=${HT40Q_SIGN_CERT:-}
key=${HT40Q_SIGN_KEY:-}
if [ -z "$cert" ] && [ -z "$key" ]; then
  echo "sign.sh: no certificate given (HT40Q_SIGN_CERT, HT40Q_SIGN_KEY), left unsigned: ${*##*/}" >&2
  exit 0
fi
[ -n "$cert" ] && [ -n "$key" ] || { echo "sign.sh: HT40Q_SIGN_CERT and HT40Q_SIGN_KEY are given together" >&2; exit 1; }
options=(-certs "$cert" -key "$key" -h sha256 -time "$SOURCE_DATE_EPOCH")
[ -z "${HT40Q_SIGN_PASS_FILE:-}" ] || options+=(-readpass "$HT40Q_SIGN_PASS_FILE")
[ -z "${HT40Q_SIGN_TIMESTAMP:-}" ] || options+=(-ts "$HT40Q_SIGN_TIMESTAMP")
for file in "$@"; do
  osslsigncode sign "${options[@]}" -in "$file" -out "$file.signed" >&2
  mv "$file.signed" "$file"
done
