#!/usr/bin/env bash
# Builds the Debian package from the build folder (BUILD_DIR, default build)
# and lints it. Prints the package's path on the last line.
#   bash scripts/package.sh [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
bash scripts/build.sh "$@" >&2
rm -f "$BUILD_DIR"/orvane-rendo_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >&2)
deb=$(ls "$BUILD_DIR"/orvane-rendo_*.deb)
# Errors fail the package; warnings are shown.
lintian --fail-on error --suppress-tags-from-file packaging/lintian-overrides-build "$deb" >&2
echo "$PWD/$deb"
