#!/usr/bin/env bash
# Builds the normal and the sanitizer configuration and runs every test in
# both; each step prints its time at its end. In CI (CI=true) the benchmarks,
# which no check runs, are not built.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/timed.sh
bash scripts/setup.sh
options=()
if [ "${CI:-}" = true ]; then options+=(-DFLEXMORPH_BENCHMARKS=OFF); fi
build() {
  cmake --preset "$1" "${options[@]}" >/dev/null
  cmake --build --preset "$1"
}
for preset in default asan; do
  timed "$preset: configure and build" build "$preset"
  timed "$preset: tests" ctest --preset "$preset"
done
