#!/usr/bin/env bash
# Builds the Windows module (preset windows, MinGW-w64) and writes
# dist/Flexmorph-VERSION-win64.zip: Flexmorph.p, INSTALL.txt and LICENSE.
# Works from a clean clone; VERSION is the project version in CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake --preset windows >/dev/null
cmake --build --preset windows --target Flexmorph
module=build/windows/Flexmorph.p
cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DMODULE="$module" -P cmake/check_windows_dll.cmake

version=$(sed -n 's/^project(Flexmorph VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "package.sh: no project version in CMakeLists.txt" >&2
  exit 1
fi
name="Flexmorph-$version-win64"
stage="build/package/$name"
rm -rf "$stage"
mkdir -p "$stage" dist
cp "$module" "$stage/Flexmorph.p"
# Windows line endings for the texts, which users open in Notepad.
sed 's/$/\r/' docs/install-windows.txt >"$stage/INSTALL.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
rm -f "dist/$name.zip"
(cd "$stage/.." && cmake -E tar cf "$OLDPWD/dist/$name.zip" --format=zip "$name")
echo "Wrote dist/$name.zip:"
unzip -l "dist/$name.zip" 2>/dev/null || cmake -E tar tf "dist/$name.zip"
