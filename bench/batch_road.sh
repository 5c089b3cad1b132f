#!/usr/bin/env bash
# The batch road on one data set of a demo root: wall time and CPU time (user
# + system; best of the runs each) and peak memory (maximum resident set, GNU
# time) of each run.
#   bench/batch_road.sh [demo root] [runs] [slot]
# Defaults: /tmp/demo-large, 5 runs, slot 10 (the large data set).
# BIN: the folder of orvane-rendo-batch (default build-bench/bin).
# SMAPS=1: afterwards one more run whose memory map (/proc/PID/smaps) is
# sampled every 10 ms; prints the mappings of the fullest sample by resident
# size (the engine's page cache is one anonymous mapping). The sample goes to
# <demo root>/bench-smaps.
set -euo pipefail
ROOT=${1:-/tmp/demo-large}
RUNS=${2:-5}
SLOT=${3:-10}
BIN=${BIN:-$(cd "$(dirname "$0")/.." && pwd)/build-bench/bin}
DB=$(printf '%s/norvel/vadadorozor/data/%04d' "$ROOT" "$SLOT")
[ -x "$BIN/orvane-rendo-batch" ] || { echo "batch_road: no $BIN/orvane-rendo-batch" >&2; exit 2; }
[ -f "$DB/qxacc.fdb" ] || { echo "batch_road: no data set at $DB" >&2; exit 2; }
export ORVANE_COMMON_APPDATA="$ROOT" ORVANE_DOCUMENTS="$ROOT/bench-docs" \
       ORVANE_REGISTRY="$ROOT/registry.ini" XDG_RUNTIME_DIR="$ROOT/bench-run" \
       ORVANE_PASSWORD="${ORVANE_PASSWORD:-Kanri10}"
mkdir -p "$ORVANE_DOCUMENTS" "$XDG_RUNTIME_DIR"
ARGS=(--operator 10 --data "$DB" --out "$ROOT/bench.xml")

# CPU time to the millisecond where perf is at hand (its task clock), else
# GNU time's user + system time in hundredths.
CPU_CLOCK=""
if perf stat -x, -e task-clock -o /dev/null true 2>/dev/null; then
  CPU_CLOCK="perf stat -x, -e task-clock -o $ROOT/bench-cpu --"
fi
cpu_seconds() {
  if [ -n "$CPU_CLOCK" ]; then
    awk -F, '$3 ~ /^task-clock/ { printf "%.3f", $1 / 1000 }' "$ROOT/bench-cpu"
  else
    awk -v u="$1" -v s="$2" 'BEGIN { printf "%.2f", u + s }'
  fi
}

times=() rss=() cpus=()
for _ in $(seq "$RUNS"); do
  if ! /usr/bin/time -o "$ROOT/bench-time" -f "%e %M %U %S" $CPU_CLOCK \
      "$BIN/orvane-rendo-batch" "${ARGS[@]}" >/dev/null 2>"$ROOT/bench-err"; then
    echo "batch_road: the batch program failed:" >&2
    cat "$ROOT/bench-err" >&2
    exit 1
  fi
  read -r wall kb user sys < <(tail -n 1 "$ROOT/bench-time")
  times+=("$wall") rss+=("$kb") cpus+=("$(cpu_seconds "$user" "$sys")")
done
best=$(printf '%s\n' "${times[@]}" | sort -n | head -n 1)
lo=$(printf '%s\n' "${rss[@]}" | sort -n | head -n 1)
hi=$(printf '%s\n' "${rss[@]}" | sort -n | tail -n 1)
cpu=$(printf '%s\n' "${cpus[@]}" | sort -n | head -n 1)
echo "time     : best ${best} s of ${RUNS} (${times[*]})"
echo "cpu      : best ${cpu} s of ${RUNS} (${cpus[*]})"
echo "peak RSS : ${lo}..${hi} KB"

if [ -n "${SMAPS:-}" ]; then
  "$BIN/orvane-rendo-batch" "${ARGS[@]}" >/dev/null 2>&1 &
  pid=$! peak=0
  while kill -0 "$pid" 2>/dev/null; do
    snap=$(cat "/proc/$pid/smaps" 2>/dev/null) || break
    [ -n "$snap" ] || break  # exited, not yet reaped
    total=$(awk '/^Rss:/ { t += $2 } END { print t + 0 }' <<<"$snap")
    if [ "$total" -gt "$peak" ]; then
      peak=$total
      printf '%s\n' "$snap" >"$ROOT/bench-smaps"
    fi
    sleep 0.01
  done
  wait "$pid" || true
  echo "sampled peak: ${peak} KB; mappings of 1 MB and more:"
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anonymous]" : $6) }
       /^Rss:/ && $2 >= 1024 { printf "  %6d KB  %s\n", $2, name }' "$ROOT/bench-smaps" | sort -rn
fi
