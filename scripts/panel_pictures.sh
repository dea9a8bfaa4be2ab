#!/usr/bin/env bash
# Renews the panel pictures in docs/ from the scripts in examples/panels/:
# each is played by `flexhost panel` on the real module, and the steps that
# show a page or a dialog are copied under their docs/ names.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target flexhost
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

build/default/flexhost panel examples/bend.json Rail --script examples/panels/bendrail_pages.json --out "$out/pages"
cp "$out/pages/step-002.png" docs/bendrail-anchor-page.png
cp "$out/pages/step-003-dialog.png" docs/bendrail-add-dialog.png
cp "$out/pages/step-006.png" docs/bendrail-transform-page.png
echo "Renewed docs/bendrail-anchor-page.png, docs/bendrail-add-dialog.png, docs/bendrail-transform-page.png"
