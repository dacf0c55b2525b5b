#!/usr/bin/env bash
# Signing the Windows zip: with a throwaway certificate and its password-locked
# key, the program and the presence library carry Authenticode signatures that
# osslsigncode verifies against that certificate, and two builds still give the
# same bytes; given half a certificate the build stops; given none it says that
# it leaves them unsigned, and they carry no signature.
# Usage: signing.sh STAGE_DIR VERSION PROGRAM_DEBUG_FILE [RELEASE_FACTS_OPTION...]
set -u
stage=$(cd "$1" && pwd)
version=$2
debug_file=$3
facts_options=("${@:4}")
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/ht40q-signing-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
folder="HT40QUpdater-$version-windows"
# Builds the zip into the folder $1 and unpacks it into $1/unpacked; the script's messages go to $1.messages.
build_into() {
  bash "$root/packaging/windows/make-zip.sh" "${facts_options[@]}" "$stage" "$1" "$version" "$debug_file" >/dev/null \
    2>"$1.messages" &&
    unzip -q "$1/$folder.zip" -d "$1/unpacked"
}
verify() { osslsigncode verify -CAfile "$scratch/cert.pem" -in "$1" >"$scratch/verify.out" 2>&1; }

printf 'not-a-real-secret\n' >"$scratch/password"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=HT40Q test signer" \
  -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
  -keyout "$scratch/key.pem" -passout "file:$scratch/password" -out "$scratch/cert.pem" 2>/dev/null ||
  fail "the throwaway certificate could not be made"

export HT40Q_SIGN_CERT="$scratch/cert.pem" HT40Q_SIGN_KEY="$scratch/key.pem" HT40Q_SIGN_PASS_FILE="$scratch/password"
build_into "$scratch/signed" || fail "the signed zip could not be built: $(cat "$scratch/signed.messages")"
(umask 077 && build_into "$scratch/signed-again") || fail "the signed zip could not be built again"
cmp "$scratch/signed/$folder.zip" "$scratch/signed-again/$folder.zip" || fail "two signed builds of the zip differ"
for file in HT40QUpdater.exe CheckPidVid.DLL; do
  verify "$scratch/signed/unpacked/$folder/$file" || fail "$file: the signature does not verify: $(cat "$scratch/verify.out")"
  grep -q '^Message digest algorithm *: SHA256' "$scratch/verify.out" ||
    fail "$file is not signed with SHA-256: $(cat "$scratch/verify.out")"
done

unset HT40Q_SIGN_KEY
build_into "$scratch/half" && fail "a certificate without its key was taken"

unset HT40Q_SIGN_CERT HT40Q_SIGN_PASS_FILE
build_into "$scratch/unsigned" || fail "the unsigned zip could not be built: $(cat "$scratch/unsigned.messages")"
grep -q "left unsigned" "$scratch/unsigned.messages" || fail "an unsigned build does not say so"
for file in HT40QUpdater.exe CheckPidVid.DLL; do
  verify "$scratch/unsigned/unpacked/$folder/$file" && fail "$file is signed although no certificate was given"
done
echo "package (zip signing): passed"
