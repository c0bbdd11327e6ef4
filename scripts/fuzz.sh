#!/usr/bin/env bash
# Builds the look reader's fuzzer with clang (build/fuzz) and runs it for the given number of
# seconds (default 300) over a copy of the corpus. Inputs that fail land in build/fuzz/findings;
# add each, once mended, to tests/lookfiles/fuzz/corpus so every build replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DRZ_SANITIZE=ON -DRZ_FUZZ=ON -DRZ_BENCH=OFF
cmake --build build/fuzz --target look_reader_fuzz -j "$(nproc)"
mkdir -p build/fuzz/corpus build/fuzz/findings
cp -n tests/lookfiles/fuzz/corpus/* build/fuzz/corpus/ 2>/dev/null || true
build/fuzz/tests/lookfiles/look_reader_fuzz -max_total_time="$seconds" -max_len=65536 \
  -dict=tests/lookfiles/fuzz/look.dict -artifact_prefix=build/fuzz/findings/ build/fuzz/corpus
