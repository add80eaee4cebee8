#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, checks formatting and runs every test,
# then every fuzz target over its seed inputs and for a short run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
t0=$(date +%s)
SANITIZE=${SANITIZE:-ON} "$root/scripts/setup.sh" "$build"
t1=$(date +%s)
"$root/scripts/check-format.sh"
"$root/scripts/check-unity-names.py"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
"$root/scripts/fuzz.sh" all "${FUZZ_SECONDS:-20}"
"$root/scripts/test-win32.sh"
t2=$(date +%s)
echo "install and build: $((t1 - t0)) s; tests: $((t2 - t1)) s"
