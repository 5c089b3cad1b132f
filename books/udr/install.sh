#!/usr/bin/env bash
# Builds the file-procedure UDR library and installs it for the local
# Firebird 3 (server and embedded engine alike), and makes sure the data-root
# configuration exists. Safe to run again: the library is replaced only when
# it changed, and roots already configured are kept.
#
#   books/udr/install.sh [ROOT...]
#
#   ROOT  a folder to allow (added to the configuration when missing). With
#         no ROOT and no configuration yet, the server's data folder
#         /var/lib/firebird/3.0/data is written.
#
# A server that already loaded an older library keeps it until it restarts.
#
# Environment:
#   UDR_BUILD_DIR  build folder (default: build-udr-lib beside books/)
#   FB_PLUGIN_DIR  plugin folder (default: the Debian package's)
#   UDR_CONF       configuration file (default /etc/firebird/3.0/orvane-rendo-udr.conf,
#                  the one the library reads)
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
BUILD=${UDR_BUILD_DIR:-$REPO/build-udr-lib}
PLUGIN_DIR=${FB_PLUGIN_DIR:-/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins}
CONF=${UDR_CONF:-/etc/firebird/3.0/orvane-rendo-udr.conf}
DEFAULT_ROOT=/var/lib/firebird/3.0/data
LIB=liborvane_rendo_fileops.so

cmake -S "$HERE" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 >/dev/null

target=$PLUGIN_DIR/udr/$LIB
mkdir -p "$PLUGIN_DIR/udr"
if ! cmp -s "$BUILD/$LIB" "$target"; then
    # install writes a new file, so a process that has the old one mapped keeps it intact.
    install -m 0644 "$BUILD/$LIB" "$target"
    echo "udr: installed $target"
fi

if [ ! -f "$CONF" ]; then
    mkdir -p "$(dirname "$CONF")"
    {
        echo "# Data roots of the orvane-rendo file procedures (FILEOPERATION,"
        echo "# DIRECTORYTEST, LONGTOSHORTFILENAME): one absolute folder per line."
        echo "# A path outside every root is refused. ORVANE_FB_DATA_ROOT in the"
        echo "# engine's environment (':'-separated) replaces this list."
    } >"$CONF"
    [ $# -gt 0 ] || echo "$DEFAULT_ROOT" >>"$CONF"
    chmod 0644 "$CONF"
    echo "udr: wrote $CONF"
fi
for root in "$@"; do
    case "$root" in
        /*) ;;
        *)
            echo "udr: a root must be absolute: $root" >&2
            exit 2
            ;;
    esac
    if ! grep -qxF -- "$root" "$CONF"; then
        echo "$root" >>"$CONF"
        echo "udr: added root $root"
    fi
done
