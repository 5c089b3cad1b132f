#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) into build-fuzz/ (or $BUILD_DIR) with
# clang and runs each for the given seconds (default 600), one after another,
# at the lowest priority. Not part of the tests.
#   bash scripts/fuzz.sh [seconds] [target...]
# The corpus each run grows is kept in <build>/corpus/<target>; the seeds in
# fuzz/corpus/<target> are only read. What a run finds lands in fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
BUILD_DIR="${BUILD_DIR:-build-fuzz}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do targets+=("fuzz_$(basename "$f" .cpp)"); done
fi

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DRENDO_BUILD_FUZZ=ON -DRENDO_BUILD_UI=OFF \
  -DRENDO_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice -n 19 cmake --build "$BUILD_DIR" --target "${targets[@]}" -j2 >/dev/null

# The file targets save through a synced rename; on tmpfs that costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
mkdir -p fuzz/crashes "$BUILD_DIR/fuzz-logs"

printf '%-22s %8s %12s %8s %8s %8s %s\n' target seconds execs exec/s cov ft crashes
for t in "${targets[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  log="$BUILD_DIR/fuzz-logs/$t.log"
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048
        -artifact_prefix="fuzz/crashes/$t-")
  [ -f "fuzz/dict/$t.dict" ] && args+=(-dict="fuzz/dict/$t.dict")
  before=$(find fuzz/crashes -name "$t-*" | wc -l)
  start=$(date +%s)
  nice -n 19 "$BUILD_DIR/bin/$t" "${args[@]}" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1 || true
  took=$(( $(date +%s) - start ))
  stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
  execs=$(stat number_of_executed_units)
  rate=$(stat average_exec_per_sec)
  # The last status line: edges covered and features seen.
  cov=$({ grep -o 'cov: [0-9]*' "$log" || true; } | tail -1 | cut -d' ' -f2)
  ft=$({ grep -o 'ft: [0-9]*' "$log" || true; } | tail -1 | cut -d' ' -f2)
  found=$(( $(find fuzz/crashes -name "$t-*" | wc -l) - before ))
  printf '%-22s %8s %12s %8s %8s %8s %s\n' "$t" "$took" "${execs:-?}" "${rate:-?}" "${cov:-?}" \
    "${ft:-?}" "$found"
  if [ "$found" -gt 0 ]; then
    grep -m1 -E 'ERROR|invariant broken|runtime error' "$log" | sed 's/^/    /' || true
    ls -t fuzz/crashes/"$t"-* | head -n "$found" | sed 's/^/    reproducer: /'
  fi
done
echo "logs: $BUILD_DIR/fuzz-logs/"
