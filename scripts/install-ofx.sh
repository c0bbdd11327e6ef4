#!/usr/bin/env bash
# Installs the packages the build needs, makes the optimised engine, OpenFX plug-in and editor, and
# puts the bundle where OpenFX hosts look for it (the folder given, or /usr/OFX/Plugins). The editor
# the plug-in's "edit the look" opens goes beside the engine inside the bundle, where the engine looks
# for it without any setting, with its start picture, the starter library and the help.
#   scripts/install-ofx.sh [folder] [build folder]
# A build folder given is built as it is configured (the tests install their own build); by default
# build/release is configured as an optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dest=${1:-/usr/OFX/Plugins}
build=${2:-}
if [ -z "$build" ]; then
  build=build/release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j "$(nproc)" --target VTVodiruOFX RozuvodoreZU starter_library
mkdir -p "$dest"
rm -rf "$dest/VTVodiruOFX.ofx.bundle"
cp -r "$build/VTVodiruOFX.ofx.bundle" "$dest/"
binaries="$dest/VTVodiruOFX.ofx.bundle/Contents/Linux-x86-64"
cp "$build/RozuvodoreZU" "$build/default.jpg" "$build/sample.jpg" "$binaries/"
cp -r "$build/Dovuz" "$build/Help" "$binaries/"
# Every user of the machine runs the plug-in and its editor: everything is readable by all, and the
# library's own custom looks live in each user's data folder, not here.
rm -rf "$binaries/Dovuz/Custom"
chmod -R a+rX "$dest/VTVodiruOFX.ofx.bundle"
echo "Installed $dest/VTVodiruOFX.ofx.bundle with its editor; restart the OpenFX host to load it."
