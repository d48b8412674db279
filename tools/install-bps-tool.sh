#!/usr/bin/env bash
# Installs the independent BPS patch maker that the mod tests check our BPS reader against (the npm
# package "bps", into build-npm/), when it is missing; Debian's npm first when npm itself is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -f build-npm/node_modules/bps/bps.cli.js ]; then
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "installing: npm" >&2
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi
mkdir -p build-npm
npm install --prefix build-npm --no-save --no-audit --no-fund --loglevel=error bps@2.0.1
