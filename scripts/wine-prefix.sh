#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in, once: a fresh prefix of
# the build, so no setting of the machine's own Wine reaches the tests.
set -euo pipefail
prefix=$(realpath -m "$1")
[[ -f $prefix/system.reg ]] && exit 0
mkdir -p "$prefix"
WINEPREFIX=$prefix WINEDEBUG=-all wineboot --init >/dev/null 2>&1 || true
WINEPREFIX=$prefix wineserver --wait || true
