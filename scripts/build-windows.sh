#!/usr/bin/env bash
# Cross-builds the core libraries, orvane-rendo-batch.exe and the tests that
# need neither Firebird nor Qt for 64-bit Windows with Debian's mingw-w64,
# and runs those tests under Wine (headless, in a prefix of the build's own).
# Into build-windows/ (or $WIN_BUILD_DIR). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${WIN_BUILD_DIR:-build-windows}"
mkdir -p "$BUILD_DIR"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
. scripts/lib/apt.sh

# The cross compilers, Wine, and the sources and headers compiled into the
# build (GoogleTest, SimpleIni, the Firebird client's headers).
PKGS=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
      wine wine64 googletest libsimpleini-dev firebird-dev cmake make ccache dpkg-dev)
install_missing "${PKGS[@]}"

# pugixml has no mingw build in Debian: its source package is compiled in.
# Debian's source lists are added beside the binary ones when missing.
PUGIXML_DIR="$BUILD_DIR/sources/pugixml"
if [ ! -f "$PUGIXML_DIR/src/pugixml.cpp" ]; then
  if ! apt-get source --print-uris pugixml >/dev/null 2>&1; then
    src_list=/etc/apt/sources.list.d/rendo-deb-src.sources
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$src_list" ] && continue
      grep -q 'deb.debian.org' "$f" || continue
      sed 's/^Types: deb$/Types: deb-src/' "$f"
    done >"$src_list"
    $APT update
  fi
  rm -rf "$BUILD_DIR/sources"
  mkdir -p "$BUILD_DIR/sources"
  (cd "$BUILD_DIR/sources" && apt-get source --download-only -q pugixml >/dev/null &&
     dpkg-source -x --no-check ./pugixml_*.dsc pugixml >/dev/null)
fi

launcher=()
if command -v ccache >/dev/null; then
  # Paths below the source tree hashed as relative ones: a clone elsewhere hits.
  export CCACHE_BASEDIR="$ROOT"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DRENDO_BUILD_UI=OFF -DRENDO_BUILD_UDR=OFF \
  -DRENDO_PUGIXML_SOURCE="$PUGIXML_DIR" "${launcher[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

# Wine without a display: no window is ever shown, and the prompts to install
# Mono and Gecko are declined. One Wine server for the prefix's set-up and all
# the test programs, ended however the run ends.
export WINEPREFIX="$BUILD_DIR/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
wineserver --persistent 2>/dev/null || true  # one may be left from an interrupted run
trap 'wineserver --kill 2>/dev/null || true' EXIT
# Wine's own processes (services, devices) start with the first program and
# live as long as the server: started here, they do not hold the tests'
# output open, which CTest would wait on.
if [ -f "$WINEPREFIX/system.reg" ]; then
  wineboot >/dev/null 2>&1 || true
else
  wineboot --init >/dev/null 2>&1 || true
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
