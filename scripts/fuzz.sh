#!/usr/bin/env bash
# Builds the fuzzers with clang (build/fuzz) and runs each for the given number of seconds (default
# 300): the look reader (from memory and from a file), the engine's exports (frame descriptors, flags
# and look bytes at once), the custom-tool reader, the library's folder walk, the settings reader, and
# the editor's JPEG and TIFF readers.
# Each starts from its corpus, the saved findings included; inputs that fail land in
# build/fuzz/findings. Add each, once mended, to the target's corpus (the look readers' and the library
# walk's under tests/lookfiles/fuzz/corpus/found, the custom-tool reader's under
# tests/lookfiles/fuzz/custom_tool/found, the settings reader's under
# tests/platform/settings/fuzz/corpus/found, the image readers' under tests/app/shell/fuzz/<reader>/found)
# so every build replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DRZ_SANITIZE=ON -DRZ_FUZZ=ON -DRZ_BENCH=OFF ${FUZZ_CMAKE_ARGS:-}
cmake --build build/fuzz --target look_reader_fuzz engine_exports_fuzz jpeg_reader_fuzz tiff_reader_fuzz \
  custom_tool_reader_fuzz look_file_reader_fuzz library_walk_fuzz settings_reader_fuzz -j "$jobs"
mkdir -p build/fuzz/findings

run() {  # fuzzer binary, corpus folder, extra options...
  local binary=$1 seeds=$2 name
  name=$(basename "$1")
  shift 2
  mkdir -p "build/fuzz/corpus/$name"
  # The first folder collects what the run learns; the corpus seeds it (read with its sub-folders,
  # the saved findings among them) and stays as it is.
  # shellcheck disable=SC2086  # FUZZ_ARGS holds several options
  "build/fuzz/$binary" -max_total_time="$seconds" -artifact_prefix="build/fuzz/findings/$name-" ${FUZZ_ARGS:-} "$@" \
    "build/fuzz/corpus/$name" "$seeds"
}
run tests/lookfiles/look_reader_fuzz tests/lookfiles/fuzz/corpus -max_len=65536 -dict=tests/lookfiles/fuzz/look.dict
run tests/engine/engine_exports_fuzz tests/engine/fuzz/corpus -max_len=65536 -dict=tests/lookfiles/fuzz/look.dict
run tests/app/shell/jpeg_reader_fuzz tests/app/shell/fuzz/jpeg -max_len=65536
run tests/app/shell/tiff_reader_fuzz tests/app/shell/fuzz/tiff -max_len=65536
run tests/lookfiles/custom_tool_reader_fuzz tests/lookfiles/fuzz/custom_tool -max_len=65536
run tests/lookfiles/look_file_reader_fuzz tests/lookfiles/fuzz/corpus -max_len=65536 -dict=tests/lookfiles/fuzz/look.dict
run tests/lookfiles/library_walk_fuzz tests/lookfiles/fuzz/corpus -max_len=16384 -dict=tests/lookfiles/fuzz/look.dict
run tests/platform/settings_reader_fuzz tests/platform/settings/fuzz/corpus -max_len=65536
