#!/usr/bin/env bash
# Installs every Debian package the project uses, then configures and builds.
# Usage: scripts/setup.sh [build-dir] [target...]
#   BUILD_TYPE, SANITIZE=ON|OFF, TESTS=ON|OFF and BENCHMARKS=ON|OFF (as TESTS unless given) are honoured;
#   without targets, everything is built.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-websockets-dev qt6-pdf-dev qt6-httpserver-dev qt6-svg-dev
  qt6-image-formats-plugins
  qcoro-qt6-dev nlohmann-json3-dev libgtest-dev libgmock-dev
  libsecret-1-dev libsodium-dev gnome-keyring dbus-daemon
  libglib2.0-bin gsettings-desktop-schemas
  libx11-dev libxss-dev libxtst-dev xvfb xauth openbox xterm xdotool trayer desktop-file-utils
  wine64 g++-mingw-w64-x86-64-posix
  fonts-material-design-icons-iconfont fonts-noto-color-emoji fonts-inter fonts-dejavu-core
  python3-pacparser curl clang-format clang-14 libclang-rt-14-dev
  qpdf poppler-utils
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
# Precompiled headers are cached only with these; the folder is not hashed so a clone elsewhere hits.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DSTELLWICK_SANITIZE="${SANITIZE:-ON}" \
  -DSTELLWICK_TESTS="${TESTS:-ON}" \
  -DSTELLWICK_BENCHMARKS="${BENCHMARKS:-${TESTS:-ON}}"
shift $(($# > 0 ? 1 : 0))
cmake --build "$build" ${1:+--target "$@"}
