#!/usr/bin/env bash
# Builds the fuzz targets with clang and its libFuzzer (address and undefined-behaviour sanitizers
# on), runs each over its seed inputs in fuzz/corpus/<target>/, then fuzzes it for a while.
# Usage: scripts/fuzz.sh [target|all] [seconds]     (default: every target, 20 s each)
# New inputs the run finds stay in a scratch folder; a failing input is saved under
# <build>/artifacts/<target>/, and belongs in the corpus once its fault is mended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
which=${1:-all}
seconds=${2:-20}
targets=(codec notes_index proxy_head records settings_file)
if [ "$which" != all ]; then
  [[ " ${targets[*]} " == *" $which "* ]] || { echo "unknown fuzz target: $which (${targets[*]})" >&2; exit 2; }
  targets=("$which")
fi

export CCACHE_BASEDIR="$root"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The end of the log when a run fails (the sanitizer's report; the code under test logs too), its
# last line otherwise.
run() {
  if ! "$@" >"$scratch/log" 2>&1; then
    tail -n 200 "$scratch/log"
    exit 1
  fi
  tail -n 1 "$scratch/log"
}
for target in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$artifacts" "$scratch/$target"
  echo "== $target: seed inputs, then ${seconds} s"
  run "$build/fuzz_$target" -runs=0 -artifact_prefix="$artifacts/" "$seeds"
  # An input that hangs past the proxy's own limit counts as a failure too.
  run "$build/fuzz_$target" -max_total_time="$seconds" -timeout=30 -artifact_prefix="$artifacts/" \
    "$scratch/$target" "$seeds"
done
