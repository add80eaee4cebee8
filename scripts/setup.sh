#!/usr/bin/env bash
# Installs every Debian package the project uses, then configures and builds.
# Usage: scripts/setup.sh [build-dir]   (BUILD_TYPE, SANITIZE=ON|OFF honoured)
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-websockets-dev qt6-pdf-dev qt6-httpserver-dev qt6-svg-dev
  qcoro-qt6-dev nlohmann-json3-dev libgtest-dev libgmock-dev
  libsecret-1-dev libsodium-dev gnome-keyring dbus-daemon
  libglib2.0-bin gsettings-desktop-schemas
  libx11-dev libxss-dev libxtst-dev xvfb xauth openbox xterm xdotool trayer desktop-file-utils
  wine64 g++-mingw-w64-x86-64-posix
  fonts-material-design-icons-iconfont fonts-noto-color-emoji fonts-inter
  python3-pacparser curl clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
export CCACHE_BASEDIR="$root"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DSTELLWICK_SANITIZE="${SANITIZE:-ON}"
cmake --build "$build"
