#!/usr/bin/env bash
# Installs what is missing, builds and starts the program (under Xvfb when there is no display).
# The stand-in back end starts first on the loopback port the default build points at; a build
# configured with another STELLWICK_BACKEND_URL talks to that back end instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-release}
# Only what runs: the program, its library and the stand-in back end; no tests in this folder.
BUILD_TYPE=RelWithDebInfo SANITIZE=OFF TESTS=OFF "$root/scripts/setup.sh" "$build" \
  stellwick_app app stellwick_test_backend
app="$build/out/stellwick_app"

backend_port=$(sed -n 's/^STELLWICK_TEST_BACKEND_PORT:STRING=//p' "$build/CMakeCache.txt")
backend_url=$(sed -n 's/^STELLWICK_BACKEND_URL:STRING=//p' "$build/CMakeCache.txt")
if [ "$backend_url" = "http://127.0.0.1:${backend_port}/api" ]; then
  backend_log="$build/stellwick_test_backend.log"
  "$build/out/stellwick_test_backend" --port "$backend_port" >"$backend_log" 2>&1 &
  backend_pid=$!
  trap 'kill "$backend_pid" 2>/dev/null || true' EXIT
  echo "Stand-in back end on 127.0.0.1:$backend_port; e-mail codes are printed to $backend_log"
fi

if [ -z "${DISPLAY:-}" ]; then
  # xvfb-run -a picks a free display itself, so the display is named from inside, once chosen.
  xvfb-run -a -s "-screen 0 1440x900x24" \
    sh -c 'echo "No display: running under Xvfb on display $DISPLAY."; exec "$0" "$@"' "$app" "$@"
else
  "$app" "$@"
fi
