#!/usr/bin/env bash
# Checks that every include follows the layers (scripts/check-layers.sh), then builds everything twice
# and runs the tests:
#   build/asan     the tests, under AddressSanitizer and UndefinedBehaviorSanitizer;
#   build/release  the optimised build the deliverables and the benchmarks come from.
# Then builds the fuzzers with clang (build/fuzz) and runs each for a few seconds, so they keep
# compiling and the saved findings keep passing.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/check-layers.sh

# Line tables only (-g1): sanitizer reports keep their file and line while the tree stays a few
# gigabytes smaller, which a small build disk needs.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DRZ_SANITIZE=ON -DRZ_BENCH=OFF
cmake --build build/asan -j "$jobs"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j "$jobs"

# A fixed seed keeps this step the same from run to run; longer runs with fresh seeds hunt for new
# findings (scripts/fuzz.sh on its own).
FUZZ_BUILD_JOBS="$jobs" FUZZ_ARGS="-seed=1" bash scripts/fuzz.sh 5
