#!/usr/bin/env bash
# The main job: installs what is missing, builds flexhost and the module, runs
# the bending example into out/ and says where the meshes and pictures are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target flexhost
build/default/flexhost run examples/bend.json --out out
echo
echo "Pictures: $(pwd)/out/frame_*.png (Top, Perspective, Front and Right views)"
echo "Preview:  $(pwd)/out/preview.gif (the whole run animated)"
echo "Meshes:   $(pwd)/out/Tube_*.obj (Wavefront OBJ, one per frame)"
