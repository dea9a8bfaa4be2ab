#!/usr/bin/env bash
# The Windows checks, for the 64-bit (preset windows) and the 32-bit (preset
# windows32) build: cross-builds Flexmorph.p, flexhost.exe and the Windows
# test suites with MinGW-w64, then runs each build under Wine, each in a
# prefix of its own inside its build folder (build/windows32/wineprefix is a
# 32-bit Windows), without a display:
#   - flexhost.exe run on every example writes OBJ files byte-identical to
#     those of the Linux build (preset default, built here if it is not), so
#     also identical between the two Windows builds;
#   - flexhost.exe validate --strictness 10 passes;
#   - the Windows test suites and the check of the DLL's exports and imports
#     (PE32+ or PE32, `_mod_descrip` alone, system DLLs only) pass.
# The Linux meshes are made once and serve both builds. Where the kernel runs
# no 32-bit programs (so there is no 32-bit Wine; see scripts/setup.sh), only
# the 32-bit module is built, its DLL checked, and the runs under Wine are
# reported as not run; WINDOWS32_REQUIRED=1 makes that a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/timed.sh
bash scripts/setup.sh

windows32_runs=0
if /lib/ld-linux.so.2 --version >/dev/null 2>&1 && [ -x /usr/lib/wine/wine ]; then windows32_runs=1; fi

build_windows() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" "${@:2}"
}
timed "windows: build x64 (preset windows)" build_windows windows
if ((windows32_runs)); then
  timed "windows: build x86 (preset windows32)" build_windows windows32
else
  timed "windows: build the x86 module (preset windows32)" build_windows windows32 --target Flexmorph
fi
reference_build() {
  cmake --preset default >/dev/null
  cmake --build --preset default --target flexhost Flexmorph
}
timed "default: flexhost for the reference meshes" reference_build

compare=build/windows-compare
rm -rf "$compare"
reference_meshes() {
  local scene name
  for scene in examples/*.json; do
    name=$(basename "$scene" .json)
    build/default/flexhost run "$scene" --no-png --no-preview --out "$compare/linux/$name" >/dev/null
  done
}
timed "default: every example's meshes on Linux" reference_meshes

# No display, no debugger on a crash, no offer to install Mono or Gecko.
export WINEDEBUG=-all DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe="
# Wine's servers outlive the programs; they are ours to stop, and only our prefixes'.
stop_wine() {
  local prefix
  for prefix in build/windows/wineprefix build/windows32/wineprefix; do
    if [ -d "$prefix" ]; then WINEPREFIX="$PWD/$prefix" wineserver -k >/dev/null 2>&1 || true; fi
  done
}
trap stop_wine EXIT

# Every example under Wine against Linux: $1 the build folder, $2 its label.
examples_against_linux() {
  local build=$1 label=$2 scene name linux file objs windows_objs failed=0
  for scene in examples/*.json; do
    name=$(basename "$scene" .json)
    if ! wine "$build/flexhost.exe" run "$scene" --out "$compare/$label/$name" >"$compare/$label-$name.log" 2>&1; then
      echo "  FAIL  $label $name: flexhost.exe run failed"
      sed 's/^/          /' "$compare/$label-$name.log"
      failed=1
      continue
    fi
    objs=0
    local differing=()
    for linux in "$compare/linux/$name"/*.obj; do
      objs=$((objs + 1))
      file=$(basename "$linux")
      cmp -s "$linux" "$compare/$label/$name/$file" || differing+=("$file")
    done
    windows_objs=$(find "$compare/$label/$name" -name '*.obj' | wc -l)
    if [ "$objs" -eq 0 ] || [ "$windows_objs" -ne "$objs" ]; then
      echo "  FAIL  $label $name: $objs OBJ files on Linux, $windows_objs on Windows"
      failed=1
    elif [ ${#differing[@]} -eq 0 ]; then
      echo "  PASS  $label $name: $objs OBJ files byte-identical to Linux's"
    else
      echo "  FAIL  $label $name: ${#differing[@]} of $objs OBJ files differ: ${differing[*]}"
      failed=1
    fi
  done
  return "$failed"
}

# The checks of one build under Wine: $1 preset, $2 label, $3 WINEARCH.
checks_under_wine() {
  local preset=$1 label=$2 failed=0
  mkdir -p "$compare/$label"
  export WINEPREFIX="$PWD/build/$preset/wineprefix" WINEARCH=$3
  timed "$label: every example under Wine against Linux" examples_against_linux "build/$preset" "$label" || failed=1
  timed "$label: flexhost.exe validate --strictness 10" \
    wine "build/$preset/flexhost.exe" validate --strictness 10 --seed "${VALIDATE_SEED:-1}" || failed=1
  timed "$label: tests" ctest --preset "$preset" || failed=1
  unset WINEPREFIX WINEARCH
  return "$failed"
}

failed=0
checks_under_wine windows windows-x64 win64 || failed=1

# 32-bit Wine runs where the kernel runs 32-bit programs and wine32 is there.
if ((windows32_runs)); then
  checks_under_wine windows32 windows-x86 win32 || failed=1
  x64_vs_x86() {
    if diff -rq "$compare/windows-x64" "$compare/windows-x86" --exclude='*.json' --exclude='*.lws'; then
      echo "  PASS  every OBJ file identical between the x64 and the x86 build"
    else
      return 1
    fi
  }
  timed "windows: x64 against x86" x64_vs_x86 || failed=1
else
  echo "== windows-x86: NOT RUN under Wine: this kernel executes no 32-bit programs, so 32-bit Wine cannot start"
  echo "   (its module is built and checked below; flexhost.exe, the test suites and their runs need a kernel with 32-bit support)"
  timed "windows-x86: the DLL's format, exports and imports" ctest --preset windows32 -R '^windows_module_file$' || failed=1
  if [ "${WINDOWS32_REQUIRED:-0}" = 1 ]; then failed=1; fi
fi

exit "$failed"
