#!/usr/bin/env bash
# Installs what is needed, builds the normal and the sanitizer build, runs every test in both, then
# builds the fuzz targets with clang and runs each for a fixed number of runs.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --test
tools/install-bps-tool.sh

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTL_TESTS=ON -DTL_BENCH=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTL_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")

# Fuzz targets of the file readers: clang with libFuzzer under the sanitizers, a fixed number of
# runs with a fixed seed (tools/run-fuzzers.sh).
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTL_FUZZ=ON -DTL_SANITIZE=ON -DTL_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
cmake --build build-fuzz -j "$jobs" --target tl_fuzzers
tools/run-fuzzers.sh build-fuzz
