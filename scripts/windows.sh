#!/usr/bin/env bash
# The Windows checks: cross-builds Flexmorph.p, flexhost.exe and the Windows
# test suites (preset windows, MinGW-w64), then under Wine, in a prefix of its
# own inside build/windows and without a display:
#   - flexhost.exe run on every example (given by its absolute path, which
#     begins with '/') writes OBJ files byte-identical to those of the Linux
#     build (preset default, built here if it is not);
#   - Probe.p, a plug-in module of our own, runs its scene with every check
#     held and is listed by flexhost.exe info as it declares itself;
#   - flexhost.exe validate --strictness 10 passes;
#   - the Windows test suites and the check of the DLL's exports and imports pass.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== windows: configure and build"
cmake --preset windows >/dev/null
cmake --build --preset windows
echo "== default: flexhost for the reference meshes"
cmake --preset default >/dev/null
cmake --build --preset default --target flexhost Flexmorph

build=build/windows
export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all DISPLAY=
# No offer to install Mono or Gecko, no debugger on a crash.
export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe="
# Wine's server outlives the programs; it is ours to stop, and only this prefix's.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

echo "== windows: every example under Wine against Linux"
compare="$build/compare"
rm -rf "$compare"
failed=0
for scene in examples/*.json; do
  name=$(basename "$scene" .json)
  build/default/flexhost run "$scene" --no-png --out "$compare/linux/$name" >/dev/null
  if ! wine "$build/flexhost.exe" run "$PWD/$scene" --out "$compare/windows/$name" >"$compare/$name.log" 2>&1; then
    echo "  FAIL  $name: flexhost.exe run failed"
    sed 's/^/          /' "$compare/$name.log"
    failed=1
    continue
  fi
  objs=0
  differing=()
  for linux in "$compare/linux/$name"/*.obj; do
    objs=$((objs + 1))
    file=$(basename "$linux")
    cmp -s "$linux" "$compare/windows/$name/$file" || differing+=("$file")
  done
  windows_objs=$(find "$compare/windows/$name" -name '*.obj' | wc -l)
  if [ "$objs" -eq 0 ] || [ "$windows_objs" -ne "$objs" ]; then
    echo "  FAIL  $name: $objs OBJ files on Linux, $windows_objs on Windows"
    failed=1
  elif [ ${#differing[@]} -eq 0 ]; then
    echo "  PASS  $name: $objs OBJ files byte-identical"
  else
    echo "  FAIL  $name: ${#differing[@]} of $objs OBJ files differ: ${differing[*]}"
    failed=1
  fi
done

echo "== windows: Probe.p through flexhost.exe run and info"
probe_out="$compare/probe"
if wine "$build/flexhost.exe" run "$PWD/tests/plugins/probe/probe_scene.json" --module "$build/Probe.p" \
     --out "$probe_out" >"$compare/probe.log" 2>&1 &&
   grep -Eq '"checks [0-9]+ 0"' "$probe_out/probe_scene.json" &&
   grep -q '"frames 0 1 2 3"' "$probe_out/probe_scene.json" &&
   wine "$build/flexhost.exe" info --module "$build/Probe.p" >"$compare/probe_info.log" 2>&1 &&
   grep -q 'does not offer "LW Fog Info"' "$compare/probe_info.log"; then
  echo "  PASS  Probe.p: every check held, one pass per frame, the missing global named"
else
  echo "  FAIL  Probe.p"
  sed 's/^/          /' "$compare/probe.log" "$compare/probe_info.log" 2>/dev/null || true
  grep -h '"failed \|"frames \|"checks ' "$probe_out/probe_scene.json" 2>/dev/null | sed 's/^/          /' || true
  failed=1
fi

echo "== windows: flexhost.exe validate --strictness 10"
wine "$build/flexhost.exe" validate --strictness 10 --seed "${VALIDATE_SEED:-1}" || failed=1

echo "== windows: tests"
ctest --preset windows || failed=1

exit "$failed"
