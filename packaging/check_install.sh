#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a desktop reads there:
# the menu entry, the metainfo, the icons, the manual page and the program.
# Usage: check_install.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check_install: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$scratch/usr" >/dev/null
cd "$scratch/usr"
id=pl.qel.Mirtal
for f in bin/mirtal share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/man/man1/mirtal.1.gz; do
  [ -f "$f" ] || fail "$f not installed"
done
for size in 16 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x$size/apps/$id.png
  file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a $size x $size PNG"
done

# Hints too: a menu entry a desktop would file under "other" is a fault here.
hints=$(desktop-file-validate share/applications/$id.desktop 2>&1) && [ -z "$hints" ] || fail "$hints"
appstreamcli validate --no-net share/metainfo/$id.metainfo.xml
# The tree as a software centre reads it: the metainfo's menu entry must be there.
appstreamcli validate-tree --no-net "$scratch"
grep -q "<release version=\"$version\"" share/metainfo/$id.metainfo.xml ||
  fail "the metainfo has no release $version"

warnings=$(zcat share/man/man1/mirtal.1.gz | LC_ALL=C.UTF-8 groff -k -man -ww -z -Tutf8 2>&1)
[ -z "$warnings" ] || fail "manual page: $warnings"

[ "$(bin/mirtal --version)" = "Mirtal $version" ] || fail "bin/mirtal --version: $(bin/mirtal --version)"
