#!/usr/bin/env bash
# Installs the packages the build needs, makes the optimised editor and starts it. It needs a
# display (an X server or Wayland with XWayland); without one it prints why and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target RozuvodoreZU
exec build/release/RozuvodoreZU
