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

# The workflow of docs/workflow.md: from one tube with Flexwarp to the bent tube.
mkdir -p docs/workflow
build/default/flexhost panel examples/workflow.json Tube --script examples/panels/workflow_add_spline.json \
  --out "$out/workflow/1"
build/default/flexhost panel "$out/workflow/1/workflow.json" Spline --script examples/panels/workflow_bend.json \
  --out "$out/workflow/2"
build/default/flexhost run "$out/workflow/2/workflow.json" --no-obj --out "$out/workflow/3"
cp "$out/workflow/1/step-000.png" docs/workflow/1-flexwarp-panel.png
cp "$out/workflow/1/step-001-dialog.png" docs/workflow/2-add-dialog.png
cp "$out/workflow/1/step-002.png" docs/workflow/3-flexwarp-linked.png
cp "$out/workflow/1/step-002-dialog.png" docs/workflow/4-bendrail-panel.png
cp "$out/workflow/2/step-005.png" docs/workflow/5-rest-position.png
cp "$out/workflow/3/frame_0000.png" docs/workflow/6-frame-0.png
cp "$out/workflow/3/frame_0024.png" docs/workflow/7-frame-24.png
echo "Renewed docs/workflow/*.png"
