#!/usr/bin/env bash
# Makes the Debian package of a build in a scratch folder and checks it: its
# name and version, what it holds, its dependencies, and that the program
# unpacked from it answers without a display.
# Usage: check_package.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch" >/dev/null || fail "cpack failed"
deb=$scratch/mirtal_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$scratch")"

contents=$(dpkg-deb -c "$deb")
id=pl.qel.Mirtal
for f in usr/bin/mirtal usr/share/applications/$id.desktop usr/share/icons/hicolor/scalable/apps/$id.svg \
         usr/share/icons/hicolor/48x48/apps/$id.png usr/share/metainfo/$id.metainfo.xml \
         usr/share/man/man1/mirtal.1.gz; do
  grep -q " \./$f\$" <<<"$contents" || fail "the package lacks $f"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libc6 libqt6widgets6 fonts-liberation2; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

dpkg-deb -x "$deb" "$scratch/root"
mirtal=$scratch/root/usr/bin/mirtal
file "$mirtal" | grep -q ', stripped' || fail "the packaged program is not stripped"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$mirtal" --version)
[ "$answer" = "Mirtal $version" ] || fail "mirtal --version: $answer"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$mirtal" --help | grep -q '^  /kolorystandardowe ' ||
  fail "mirtal --help lists no /kolorystandardowe"
