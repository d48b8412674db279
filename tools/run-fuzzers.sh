#!/usr/bin/env bash
# Runs every fuzz target of a TL_FUZZ build for a fixed number of runs with a fixed seed, each from a
# fresh copy of its seed corpus, so a run gives the same result every time. Longer runs by hand:
#   build-fuzz/fuzz/tl_fuzz_ips -max_total_time=600 tests/fuzz/corpus/fuzz_ips
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}

# Runs per target: the slower readers (images grown to 8 MiB, whole-image CRCs, settings round
# trips, a machine run for a frame, a script run for 120 frames) get fewer, and the targets that
# play the game (a state played for 240 frames, a cartridge played from its reset along a route of
# about 1,900 frames) fewest.
declare -A runs=(
  [fuzz_ips]=40000
  [fuzz_bps]=200000
  [fuzz_mod_ini]=200000
  [fuzz_settings]=60000
  [fuzz_rom_identify]=30000
  [fuzz_state_header]=200000
  [fuzz_state_body]=3000
  [fuzz_script]=30000
  [fuzz_state_play]=200
  [fuzz_rom_play]=12
)

# Options beside the run count: inputs of up to 4,096 bytes, grown from small ones. The targets that
# play the game take inputs of their whole size from the start (a cartridge's few changed bytes, a
# state's registers and a window of work RAM), and a time limit for one input: a run past it, a
# stalled frame, is a finding.
declare -A options=(
  [fuzz_state_play]="-max_len=256 -len_control=0 -timeout=200"
  [fuzz_rom_play]="-max_len=64 -len_control=0 -timeout=200"
)

for exe in "$build"/fuzz/tl_fuzz_*; do
  name=$(basename "$exe")
  name=${name#tl_}
  n=${runs[$name]:-100000}
  opts=${options[$name]:--max_len=4096}
  work="$build/corpus/$name"
  rm -rf "$work"
  mkdir -p "$work"
  if [ -d "tests/fuzz/corpus/$name" ]; then
    cp -r "tests/fuzz/corpus/$name/." "$work/"
  fi
  echo "fuzz: $name, $n runs" >&2
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$exe" -runs="$n" -seed=1 $opts -artifact_prefix="$build/" "$work" 2> "$build/$name.log" || {
      tail -n 40 "$build/$name.log" >&2
      echo "fuzz: $name failed" >&2
      exit 1
    }
done
