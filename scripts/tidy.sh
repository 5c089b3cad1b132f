#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the program's own code (src/ and its
# headers) with the compile commands of a build (BUILD_DIR, default build;
# built first, since the windows need the files moc generates). Exits
# non-zero on any finding. Nine minutes of processor time (ten to sixteen on
# two shared cores), so not part of scripts/test.sh. Files to check may be
# named; all of src/ otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
CLANG_TIDY="${CLANG_TIDY:-clang-tidy}"
if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
  echo "tidy: no $BUILD_DIR/compile_commands.json; build first (scripts/build.sh)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  printf '%s\0' "$@"
else
  git ls-files -z -- 'src/*.cpp'
fi | xargs -0 -r -n 4 -P "$(nproc)" "$CLANG_TIDY" -p "$BUILD_DIR" --quiet \
  --header-filter="^$PWD/src/" --warnings-as-errors='*'
