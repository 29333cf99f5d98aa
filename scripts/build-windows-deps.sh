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

# Only the test programs and zephlora-headless.exe link them, so every
# library is built at -O1 (quicker to compile than the usual -O3)
# and without debug information.
optimise="-O1 -DNDEBUG"

# Oniguruma and libjpeg-turbo come with a CMake build: the static library
# alone, no SIMD (it needs nasm).
cmake_configure() {
  cmake -S "$1" -B "$1/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$optimise" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DBUILD_SHARED_LIBS=OFF "${@:2}" >/dev/null
}
onig_build() {
  cmake_configure "$1" -DINSTALL_DOCUMENTATION=OFF
  cmake --build "$1/build" -j "$jobs" >/dev/null
  cmake --install "$1/build" >/dev/null
}
# Its install step wants the command-line programs too; the library and
# the four headers of its interface are all the tests need.
jpeg_build() {
  cmake_configure "$1" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
  cmake --build "$1/build" -j "$jobs" --target jpeg-static >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$1/build/libjpeg.a" "$prefix/lib/"
  cp "$1/jpeglib.h" "$1/jerror.h" "$1/jmorecfg.h" "$1/build/jconfig.h" "$prefix/include/"
}

# OpenSSL's own Configure and make: the two libraries and their headers
# only (build_libs, install_dev), static, in portable C (no assembler, no
# tests), without what a TLS 1.2 and 1.3 client with certificates, its
# test servers, SCRAM and PEM files never use: old and national ciphers
# and hashes, DTLS, engines, CMS, CT, OCSP, SRP, time stamps.
openssl_unused=(no-shared no-asm no-tests no-module no-legacy no-engine no-dso no-async no-autoload-config
  no-aria no-bf no-blake2 no-camellia no-cast no-cmp no-cms no-comp no-ct no-des no-dsa no-dtls no-ec2m
  no-gost no-idea no-md4 no-mdc2 no-ocb no-ocsp no-psk no-rc2 no-rc4 no-rfc3779 no-rmd160 no-scrypt no-seed
  no-siphash no-siv no-sm2 no-sm3 no-sm4 no-srp no-srtp no-ssl-trace no-ts no-ui-console no-whirlpool)
openssl_build() {
  cd "$1"
  CC="ccache $host-gcc-posix" AR=$host-ar RANLIB=$host-ranlib RC=$host-windres \
    ./Configure mingw64 "${openssl_unused[@]}" $optimise --prefix="$prefix" --libdir=lib >/dev/null
  make -j "$jobs" build_libs >/dev/null
  make install_dev >/dev/null
  cd "$src"
}

for p in "${missing[@]}"; do
  case $p in
    libonig) onig_build "$(echo "$src"/libonig-*/)" ;;
    libjpeg-turbo) jpeg_build "$(echo "$src"/libjpeg-turbo-*/)" ;;
    openssl) openssl_build "$(echo "$src"/openssl-*/)" ;;
  esac
  touch "$prefix/.built-$p"
done
