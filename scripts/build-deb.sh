#!/usr/bin/env bash
# make deb: builds the Debian package with dpkg-buildpackage from a copy of
# the repository's files in <out>/zephlora (so the package files land in
# <out>, not beside the checkout), checks it with lintian at the error level,
# installs it into a fresh root with dpkg and runs the installed program.
# Usage: build-deb.sh [out folder, default build-deb]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-deb}")
started=$SECONDS

# The changelog names the version the program reports.
project_version=$(sed -n 's/^project(zephlora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
if [[ "$deb_version" != "$project_version" ]]; then
  echo "debian/changelog says $deb_version, CMakeLists.txt $project_version" >&2
  exit 1
fi

# The files of the repository, committed or new (not ignored ones).
src=$out/zephlora
rm -rf "$src" "$out"/zephlora_* "$out/root"
mkdir -p "$src"
git ls-files -z --cached --others --exclude-standard |
  tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$src"

# debhelper gives the build a HOME of its own: name the compiler cache
# outright, so that the objects of `make build` are found.
if command -v ccache >/dev/null; then
  export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  base_dir=$(ccache -k base_dir)
  [[ -n $base_dir ]] && export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$base_dir}
  [[ $(ccache -k hash_dir) == false ]] && export CCACHE_NOHASHDIR=1
fi
(cd "$src" && DEB_BUILD_OPTIONS="parallel=2 nocheck" dpkg-buildpackage -b -us -uc)
deb=$(ls "$out"/zephlora_"${deb_version}"_*.deb)

lintian --fail-on error --display-level '>=error' "$deb"

# A fresh root with an empty package database: the package installs into it
# and its program starts from there.
root=$out/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "$deb"
dpkg-deb -c "$deb" | grep -q './usr/share/zephlora/help/index.html'
version=$("$root/usr/bin/zephlora" --version)
[[ "$version" == *" $deb_version" ]] || { echo "the installed program says '$version'" >&2; exit 1; }

echo "$deb: lintian clean at the error level; installed into $root and started ($version);" \
     "$((SECONDS - started)) s"
