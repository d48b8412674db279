#!/usr/bin/env bash
# Installs what building and playing need, builds the program in the repository's build/ folder and
# runs it with the given ROM or options, from the folder you call it in (relative paths and the ROM
# search in the working folder are yours). Only the program is built: the tests, benchmarks and tools
# are not (README, "Tools for developers").
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
"$repo/tools/install-deps.sh"
if [ ! -f "$repo/build/CMakeCache.txt" ]; then
  # A first configuration without the tests and benchmarks, whose packages ./test.sh installs.
  cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTL_TESTS=OFF -DTL_BENCH=OFF >/dev/null
fi
cmake --build "$repo/build" --target tillvale
exec "$repo/build/tillvale" "$@"
