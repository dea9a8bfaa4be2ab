#!/usr/bin/env bash
# Builds the Windows modules (presets windows and windows32, MinGW-w64) and
# writes dist/Flexmorph-VERSION-windows.zip: win64/Flexmorph.p for 64-bit
# hosts, win32/Flexmorph.p for 32-bit hosts, INSTALL.txt and LICENSE.txt.
# Works from a clean clone; VERSION is the project version in CMakeLists.txt.
# After scripts/windows.sh (as in CI) both modules are already built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

version=$(sed -n 's/^project(Flexmorph VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "package.sh: no project version in CMakeLists.txt" >&2
  exit 1
fi
name="Flexmorph-$version-windows"
stage="build/package/$name"
rm -rf "$stage"
mkdir -p "$stage" dist

# preset, folder in the zip, bits, MinGW target
for build in "windows win64 64 x86_64-w64-mingw32" "windows32 win32 32 i686-w64-mingw32"; do
  read -r preset folder bits triple <<<"$build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target Flexmorph
  module="build/$preset/Flexmorph.p"
  cmake -DOBJDUMP="$triple-objdump" -DMODULE="$module" -DBITS="$bits" -P cmake/check_windows_dll.cmake
  mkdir -p "$stage/$folder"
  cp "$module" "$stage/$folder/Flexmorph.p"
done
# Windows line endings for the texts, which users open in Notepad.
sed 's/$/\r/' docs/install-windows.txt >"$stage/INSTALL.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
rm -f "dist/$name.zip"
(cd "$stage/.." && cmake -E tar cf "$OLDPWD/dist/$name.zip" --format=zip "$name")
echo "Wrote dist/$name.zip:"
unzip -l "dist/$name.zip"
for folder in win64 win32; do
  if ! unzip -l "dist/$name.zip" | grep -q " $name/$folder/Flexmorph.p\$"; then
    echo "package.sh: $folder/Flexmorph.p is missing from the zip" >&2
    exit 1
  fi
done
