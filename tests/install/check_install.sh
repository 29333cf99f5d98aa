#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR, prefix /usr) and checks
# what a desktop finds there: the program, the desktop entry and metainfo
# (validated by desktop-file-validate and appstreamcli), the icon in every
# hicolor size, the man page and the help pages; the staged program starts.
# Usage: check_install.sh <build folder>
set -euo pipefail
build=$1

missing=()
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "not installed: ${missing[*]} (scripts/install-deps.sh installs them)"
  [[ "${ZEPHLORA_REQUIRE_ALL_TESTS:-}" == 1 ]] && exit 1
  exit 77
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr
id=org.zephlora.Zephlora
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for file in bin/zephlora share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/man/man1/zephlora.1 \
            share/zephlora/help/index.html share/zephlora/help/macro/index.html; do
  [[ -f $root/$file ]] || fail "$file is not installed"
done

# Each PNG is as large as the folder it is in says (width and height are
# the big-endian words at bytes 16 and 20 of the header).
for size in 16 22 24 32 48 64 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [[ ! -f $png ]]; then fail "no ${size}px icon"; continue; fi
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "$w $h" == "$size $size" ]] || fail "the ${size}px icon is ${w}x${h}"
done

desktop=$root/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$root/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# The entry starts a program that is installed, with an icon that is.
exec_word=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $root/bin/$exec_word ]] || fail "Exec=$exec_word is not an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f $root/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "Icon=$icon is not installed"

# The staged program runs, and the newest release of the metainfo is its
# version.
version=$("$root/bin/zephlora" --version) || fail "the installed program does not start"
release=$(grep -o '<release version="[^"]*"' "$root/share/metainfo/$id.metainfo.xml" | head -1 | cut -d'"' -f2)
[[ "$version" == *" $release" ]] || fail "metainfo release $release, program '$version'"

# The man page carries the program's own options and renders cleanly.
man_page=$root/share/man/man1/zephlora.1
grep -qF -- '\-\-verbose' "$man_page" || fail "the man page lacks the program's options"
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$man_page" 2>&1)
  [[ -z $warnings ]] || fail "groff: $warnings"
fi

[[ $failures -eq 0 ]] && echo "install tree OK"
exit $((failures > 0))
