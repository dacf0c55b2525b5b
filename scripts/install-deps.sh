#!/usr/bin/env bash
# Installs, on Debian 12 as root, whatever the build and the tests need and the machine lacks.
# Usage: install-deps.sh [linux-builds|release]
#   linux-builds: only what configuring and building the Linux presets needs
#   (the test command installs it first and the rest beside those builds).
#   release: only what building the release packages needs (scripts/package.sh).
set -euo pipefail
program=(
  cmake ninja-build g++ pkg-config git
  libgtk-3-dev libhidapi-dev libudev-dev libpng-dev fonts-dejavu-core
  ruby-asciidoctor-pdf dpkg-dev
)
linux_tests=(
  googletest libgtest-dev libbenchmark-dev
  clang-format clang-tidy
  umockdev libumockdev-dev gir1.2-umockdev-1.0
)
# The Windows program, the Debian package's icons, the zip and its signature.
release_packaging=(g++-mingw-w64-x86-64-posix imagemagick zip osslsigncode)
rest=(
  wine wine64
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils
  poppler-utils lintian desktop-file-utils appstream unzip udev man-db python3
  openssl
  python3-pyatspi at-spi2-core dbus-daemon orca python3-dbusmock
  acl passwd util-linux
)
case "${1:-}" in
  linux-builds) packages=("${program[@]}" "${linux_tests[@]}") ;;
  release) packages=("${program[@]}" "${release_packaging[@]}") ;;
  "") packages=("${program[@]}" "${linux_tests[@]}" "${release_packaging[@]}" "${rest[@]}") ;;
  *)
    echo "usage: $0 [linux-builds|release]" >&2
    exit 2
    ;;
esac
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
