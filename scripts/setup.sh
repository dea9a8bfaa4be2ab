#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are absent.
# 32-bit Wine (wine32, from Debian's i386 architecture) runs the 32-bit Windows
# build's checks; it is installed only where the kernel can execute 32-bit
# programs: on a kernel without 32-bit support it cannot start, and once
# installed Debian's `wine` would pick its 32-bit loader for 64-bit programs
# too, so the 64-bit checks would fail as well.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev nlohmann-json3-dev libtinyobjloader-dev libcli11-dev
          libfreetype-dev fonts-dejavu-core fonts-vlgothic
          libsdl2-dev libgif-dev xvfb xdotool x11-apps
          assimp-testmodels unzip
          g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64)

sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
updated=0
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$updated" -eq 0 ]; then
      $sudo_cmd apt-get update -qq
      updated=1
    fi
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
  fi
}
install_missing "${packages[@]}"

# 32-bit Wine, where 32-bit programs can run: the i386 C library's loader is
# the probe (a 32-bit program that needs nothing else).
if [ "$(dpkg --print-architecture)" = amd64 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo_cmd dpkg --add-architecture i386
    updated=0
  fi
  install_missing libc6:i386
  if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    install_missing wine32:i386
  else
    echo "setup: this kernel executes no 32-bit programs: no 32-bit Wine, the 32-bit Windows build is checked without running it"
  fi
fi
