#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it with the given ROM or options.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tillvale
exec build/tillvale "$@"
