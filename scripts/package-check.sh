#!/usr/bin/env bash
# Makes the Debian package from a built tree, lints it, installs it, runs the
# installed batch program on demo books made by the installed scripts and
# compares its link file with the build tree's, byte for byte; checks the
# manual pages, the desktop entry and the metainfo. The package is removed
# again however the check ends. Needs root (apt-get). Run after the build:
#   BUILD_DIR=build bash scripts/package-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
APT="apt-get -o DPkg::Lock::Timeout=600 -y -q"
export DEBIAN_FRONTEND=noninteractive

# A sanitizer build is no build to ship.
if grep -q '^RENDO_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
    echo "== package: skipped (sanitizer build)"
    exit 0
fi

work=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" = 1 ]; then $APT purge orvane-rendo >/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

step() { echo "== package: $*"; }

step "cpack"
rm -f "$BUILD_DIR"/orvane-rendo_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$PWD/$BUILD_DIR"/orvane-rendo_*.deb)
echo "$deb"
dpkg-deb -f "$deb" Depends

step "lintian (no error)"
lintian --fail-on error "$deb"

step "install"
# A package left by an interrupted run would be replaced anyway; say so.
if dpkg-query -W -f='${Status}' orvane-rendo 2>/dev/null | grep -q 'install ok installed'; then
    echo "replacing an installed orvane-rendo"
fi
installed=1
$APT install --no-install-recommends "$deb" >/dev/null

step "versions"
/usr/bin/orvane-rendo-batch --version
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/orvane-rendo --version

step "manual pages"
man -w orvane-rendo orvane-rendo-batch
MANWIDTH=80 man orvane-rendo-batch 2>/dev/null | grep -q -- '--operator'

step "desktop entry and metainfo"
desktop-file-validate /usr/share/applications/org.orvane.Rendo.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.orvane.Rendo.metainfo.xml
for f in /usr/share/icons/hicolor/scalable/apps/orvane-rendo.svg \
    /usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/orvane-rendo.png; do
    [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
done

step "demo books from the installed scripts"
chmod 0755 "$work"
bash /usr/share/orvane-rendo/books/make-demo-books.sh --root "$work/common" | tail -n 2
data="$work/common/norvel/vadadorozor/data/0001"

step "the installed batch against the build tree's"
run() {
    ORVANE_COMMON_APPDATA="$work/common" ORVANE_DOCUMENTS="$work/docs" ORVANE_PASSWORD=Kanri10 \
        XDG_RUNTIME_DIR="$work" "$1" --operator 10 --data "$data" --out "$2"
}
run /usr/bin/orvane-rendo-batch "$work/installed.xml"
run "$PWD/$BUILD_DIR/bin/orvane-rendo-batch" "$work/built.xml"
cmp "$work/installed.xml" "$work/built.xml"
echo "identical: $(stat -c %s "$work/installed.xml") bytes"

step "office-server check runs from the package"
/usr/share/orvane-rendo/office-server.sh check --root "$work/no-root" >/dev/null && {
    echo "the check passed on a missing root" >&2
    exit 1
}
echo "ok"
