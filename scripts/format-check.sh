#!/usr/bin/env bash
# Checks that the C++ files are formatted as .clang-format says: names the
# places and exits non-zero when one is not. With --fix it formats them
# instead (what the CMake target `format` runs). The tree is formatted with
# Debian 12's clang-format (14); another version may want other line breaks.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
dirs=(src tests bench books/udr fuzz cmake)

files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- "${dirs[@]/%//*.cpp}" "${dirs[@]/%//*.h}"
  else
    find "${dirs[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}

if [ "${1:-}" = --fix ]; then
  files | xargs -0 -r "$CLANG_FORMAT" -i
else
  files | xargs -0 -r "$CLANG_FORMAT" --dry-run -Werror
fi
