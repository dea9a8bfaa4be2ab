#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are absent.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev nlohmann-json3-dev libtinyobjloader-dev libcli11-dev
          libfreetype-dev fonts-dejavu-core fonts-vlgothic
          libsdl2-dev libgif-dev xvfb xdotool x11-apps
          assimp-testmodels locales
          g++-mingw-w64-x86-64 wine wine64)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
# A locale whose decimal mark is a comma: the tests and `flexhost validate`
# run whole scenes under it, as a host running in Germany would.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  $sudo_cmd localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
