#!/usr/bin/env bash
# Builds Oniguruma, libjpeg-turbo and OpenSSL for 64-bit Windows from
# Debian's source packages, with their own build systems, into the folder
# given (static libraries, headers, pkg-config files). A second run finds
# what is built already and builds only the rest.
set -euo pipefail
prefix=$(realpath -m "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
host=x86_64-w64-mingw32
jobs=${ZEPH_JOBS:-2}
packages=(libonig libjpeg-turbo openssl)
missing=()
for p in "${packages[@]}"; do
  [[ -f $prefix/.built-$p ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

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
mkdir -p "$src"
cd "$src"
for p in "${missing[@]}"; do
  rm -rf "${src:?}/$p"-*
done
# The newest source first; a mirror may lack it (a fresh security update),
# so then the newest one it has.
fetch() {
  apt-get source -qq "$1" >/dev/null 2>&1 && return
  local version
  for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -rV); do
    apt-get source -qq "$1=$version" >/dev/null 2>&1 && return
  done
  apt-get source -qq "$1"  # says why
}
for p in "${missing[@]}"; do
  fetch "$p"
done

# Oniguruma and libjpeg-turbo come with a CMake build; static libraries,
# no SIMD (it needs nasm).
cmake_build() {
  cmake -S "$1" -B "$1/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DBUILD_SHARED_LIBS=OFF "${@:2}" >/dev/null
  cmake --build "$1/build" -j "$jobs" >/dev/null
  cmake --install "$1/build" >/dev/null
}

# OpenSSL's own Configure and make: the two libraries and their headers
# only (build_libs, install_dev), static, in portable C (no assembler, no
# tests).
openssl_build() {
  cd "$1"
  CC="ccache $host-gcc-posix" AR=$host-ar RANLIB=$host-ranlib RC=$host-windres \
    ./Configure mingw64 no-shared no-asm no-tests no-module no-legacy \
    --prefix="$prefix" --libdir=lib >/dev/null
  make -j "$jobs" build_libs >/dev/null
  make install_dev >/dev/null
  cd "$src"
}

for p in "${missing[@]}"; do
  case $p in
    libonig) cmake_build "$(echo "$src"/libonig-*/)" -DINSTALL_DOCUMENTATION=OFF ;;
    libjpeg-turbo)
      cmake_build "$(echo "$src"/libjpeg-turbo-*/)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DWITH_SIMD=OFF ;;
    openssl) openssl_build "$(echo "$src"/openssl-*/)" ;;
  esac
  touch "$prefix/.built-$p"
done
