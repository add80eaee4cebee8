#!/usr/bin/env bash
# Installs what is missing, builds and starts the program (under Xvfb when there is no display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-release}
BUILD_TYPE=RelWithDebInfo SANITIZE=OFF "$root/scripts/setup.sh" "$build"
app="$build/out/stellwick_app"
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: starting under Xvfb (screen :$((90 + $$ % 9)))."
  exec xvfb-run -a -s "-screen 0 1440x900x24" "$app" "$@"
fi
exec "$app" "$@"
