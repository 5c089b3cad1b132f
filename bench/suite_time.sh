#!/usr/bin/env bash
# The test suite's wall time: the first `ctest -jJOBS` after a build and the
# run after it, for one or more build folders in turn (paired: each round
# takes every build once, in the order given).
#   bench/suite_time.sh [rounds] BUILD_DIR...
# Before a round's first run, a source file every test program links is
# touched and the build brought up to date, as after a change: the test
# programs are linked anew, CTest lists their tests again, and nothing of the
# suite's work is left in the page cache from an earlier run but what the
# build wrote. FRESH=1 also empties the books the tests made (the build's
# RENDO_BOOKS_CACHE, else <build>/test-books), as changed books have them.
# Environment:
#   JOBS   ctest -j (default 2)
#   TOUCH  the source file to touch, relative to the source tree
#          (default src/text/Sjis.cpp)
#   FRESH  1: remove the tests' books before the first run
set -euo pipefail
ROUNDS=${1:-2}
shift || true
[ $# -gt 0 ] || { echo "usage: bench/suite_time.sh [rounds] BUILD_DIR..." >&2; exit 2; }
JOBS=${JOBS:-2}
TOUCH=${TOUCH:-src/text/Sjis.cpp}

# run BUILD: the wall time of one ctest run, and its failures, if any.
run() {
  local start end failed
  start=$(date +%s.%N)
  if ctest --test-dir "$1" -j"$JOBS" >"$1/suite-time.log" 2>&1; then failed=""; else
    failed=" ($(grep -c '(Failed)\|(Timeout)\|\*\*\*Exception' "$1/suite-time.log") failed:$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) .*(\(Failed\|Timeout\|.*Exception\)).*/ \1/p' "$1/suite-time.log" | tr -d '\n'))"
  fi
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" -v f="$failed" 'BEGIN { printf "%.1f s%s", b - a, f }'
}

for round in $(seq "$ROUNDS"); do
  for build in "$@"; do
    src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    touch "$src/$TOUCH"
    cmake --build "$build" -j"$JOBS" >/dev/null
    if [ "${FRESH:-0}" = 1 ]; then
      books=$(sed -n 's/^RENDO_BOOKS_CACHE:PATH=//p' "$build/CMakeCache.txt")
      rm -rf "${books:-$build/test-books}"
    fi
    load1=$(cut -d' ' -f1 /proc/loadavg)
    first=$(run "$build")
    load2=$(cut -d' ' -f1 /proc/loadavg)
    second=$(run "$build")
    load3=$(cut -d' ' -f1 /proc/loadavg)
    echo "round $round $build: first $first, second $second (load $load1, $load2, $load3)"
  done
done
