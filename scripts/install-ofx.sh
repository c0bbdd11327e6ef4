#!/usr/bin/env bash
# Installs the packages the build needs, makes the optimised engine and OpenFX plug-in, and puts the
# bundle where OpenFX hosts look for it (the folder given, or /usr/OFX/Plugins).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target VTVodiruOFX
dest=${1:-/usr/OFX/Plugins}
mkdir -p "$dest"
rm -rf "$dest/VTVodiruOFX.ofx.bundle"
cp -r build/release/VTVodiruOFX.ofx.bundle "$dest/"
echo "Installed $dest/VTVodiruOFX.ofx.bundle; restart the OpenFX host to load it."
