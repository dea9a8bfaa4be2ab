#!/usr/bin/env bash
# Runs `flexhost validate` on the module of the sanitizer build (preset asan,
# built by scripts/test.sh) at strictness 10, the level the module is held to.
# VALIDATE_SEED and VALIDATE_STRICTNESS change the run; the report names the
# seed to repeat it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset asan --target flexhost Flexmorph
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
build/asan/flexhost validate --module build/asan/Flexmorph.p \
  --seed "${VALIDATE_SEED:-1}" --strictness "${VALIDATE_STRICTNESS:-10}"
