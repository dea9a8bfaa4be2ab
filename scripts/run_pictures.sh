#!/usr/bin/env bash
# Renews the pictures of `flexhost run` in docs/: the bending example's four
# views at frame 48 and its animated preview.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target flexhost
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

build/default/flexhost run examples/bend.json --no-obj --out "$out/bend"
cp "$out/bend/frame_0048.png" docs/bend-frame-48.png
cp "$out/bend/preview.gif" docs/bend-preview.gif
echo "Renewed docs/bend-frame-48.png, docs/bend-preview.gif"
