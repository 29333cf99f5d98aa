#!/usr/bin/env bash
# Builds Oniguruma and libjpeg-turbo for 64-bit Windows from Debian's source
# packages, with their own build systems, into the folder given (static
# libraries, headers, pkg-config files). A second run finds them built.
set -euo pipefail
prefix=$(realpath -m "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
host=x86_64-w64-mingw32
jobs=${ZEPH_JOBS:-2}
[[ -f $prefix/.built ]] && exit 0

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

# apt-get source needs a deb-src entry beside each deb one.
if ! apt-get source --print-uris libonig >/dev/null 2>&1; then
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/zephlora-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/zephlora-src.list >/dev/null
  fi
  $sudo apt-get update -qq
fi

src=$prefix/src
rm -rf "$src"
mkdir -p "$src"
cd "$src"
apt-get source -qq libonig libjpeg-turbo >/dev/null 2>&1 || apt-get source -qq libonig libjpeg-turbo

# Both come with a CMake build; static libraries, no SIMD (it needs nasm).
build() {
  cmake -S "$1" -B "$1/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DBUILD_SHARED_LIBS=OFF "${@:2}" >/dev/null
  cmake --build "$1/build" -j "$jobs" >/dev/null
  cmake --install "$1/build" >/dev/null
}

build "$(echo "$src"/libonig-*/)" -DINSTALL_DOCUMENTATION=OFF
build "$(echo "$src"/libjpeg-turbo-*/)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF

touch "$prefix/.built"
