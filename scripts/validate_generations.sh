#!/usr/bin/env bash
# Runs `flexhost validate` in every host generation the simulated host plays
# (both flavours where a generation's behaviour is unknown), on the module of
# the default build: the sanitizer build's run at 7.5 is scripts/validate.sh.
# VALIDATE_STRICTNESS changes the level (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target flexhost Flexmorph
for host in 7.0 7.5 8.0 9.6 11 11-newest 2015 2015-newest 2018 2018-newest 2020 2020-newest 2025 2025-newest; do
  start=$(date +%s)
  build/default/flexhost validate --host "$host" --seed "${VALIDATE_SEED:-1}" --strictness "${VALIDATE_STRICTNESS:-10}" \
    >"build/default/validate-$host.txt" || { cat "build/default/validate-$host.txt"; echo "validate failed under host $host"; exit 1; }
  echo "host $host: validate passed in $(( $(date +%s) - start )) s"
done
