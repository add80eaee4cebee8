#!/usr/bin/env bash
# Cross-compiles the win32 back end with MinGW-w64 and runs its console check under Wine on a
# private Xvfb with a private Wine prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WIN32_BUILD_DIR:-$root/build-win32}
cmake -S "$root/host/platform/win32" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/host/platform/win32/mingw-toolchain.cmake" >/dev/null
cmake --build "$build"

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ ! -x "$wine" ]; then
  echo "wine64 is not installed; the win32 check did not run" >&2
  exit 1
fi
prefix=$(mktemp -d)
exec 3< <(Xvfb -displayfd 1 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r display <&3
cleanup() {
  WINEPREFIX="$prefix" "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
# The first start creates the prefix, which takes a while.
DISPLAY=":$display" WINEPREFIX="$prefix" WINEDEBUG=-all timeout 600 "$wine" "$build/win32_platform_check.exe"
