#!/usr/bin/env bash
# The whole batch road against isql-fb on the same database, in the same run:
# isql-fb running the trial-balance procedure with its rows printed, and the
# engine-only floor, the same procedure counted (SELECT COUNT(*) FROM
# SP_SISANHYO(...)), which is the engine's own work with no rows sent. Also
# the batch road's peak memory. Wall time and CPU time (user + system) of
# each; the ratios are of the best runs. Where bench_fetch_floor is built
# (the bench build), also the floor with the rows handed over: the procedure's
# rows fetched through the road's own wrapper and dropped. Needs the large
# demo set:
#   bash books/make-demo-books.sh --root /tmp/demo-large --large
# Usage: bench/batch_vs_isql.sh [demo root] [runs]
# Environment:
#   BIN       the folder of orvane-rendo-batch (default build/bin)
#   BASE_BIN  a second build to pair with: each run then takes BASE_BIN's road
#             and BIN's road in turn, base first
#   FLOOR_BIN the folder of bench_fetch_floor (default build-bench/bin)
set -euo pipefail
ROOT=${1:-/tmp/demo-large}
RUNS=${2:-5}
BIN=${BIN:-$(cd "$(dirname "$0")/.." && pwd)/build/bin}
BASE_BIN=${BASE_BIN:-}
FLOOR_BIN=${FLOOR_BIN:-$(cd "$(dirname "$0")/.." && pwd)/build-bench/bin}
FETCH=""
[ -x "$FLOOR_BIN/bench_fetch_floor" ] && FETCH="$FLOOR_BIN/bench_fetch_floor"
DB="$ROOT/norvel/vadadorozor/data/0010"
export ORVANE_COMMON_APPDATA="$ROOT" ORVANE_DOCUMENTS="$ROOT/bench-docs" \
       ORVANE_REGISTRY="$ROOT/registry.ini" XDG_RUNTIME_DIR="$ROOT/bench-run"
mkdir -p "$ORVANE_DOCUMENTS" "$XDG_RUNTIME_DIR"
TIMES="$ROOT/bench-time"

# CPU time to the millisecond where perf is at hand (its task clock), else
# GNU time's user + system time in hundredths.
CPU_CLOCK=()
if perf stat -x, -e task-clock -o /dev/null true 2>/dev/null; then
  CPU_CLOCK=(perf stat -x, -e task-clock -o "$ROOT/bench-cpu" --)
fi

# timed COMMAND...: "wall cpu rss" of one run (seconds, seconds, KB).
timed() {
  /usr/bin/time -o "$TIMES" -f "%e %U %S %M" "${CPU_CLOCK[@]}" "$@" >/dev/null 2>&1 || {
    echo "failed: $*" >&2
    exit 1
  }
  local cpu=""
  [ ${#CPU_CLOCK[@]} -gt 0 ] && cpu=$(awk -F, '$3 ~ /^task-clock/ { printf "%.3f", $1 / 1000 }' \
    "$ROOT/bench-cpu")
  tail -n 1 "$TIMES" | awk -v c="$cpu" '{ printf "%s %s %s\n", $1, (c == "" ? sprintf("%.2f", $2 + $3) : c), $4 }'
}
road() {
  timed env ORVANE_PASSWORD="${ORVANE_PASSWORD:-Kanri10}" "$1/orvane-rendo-batch" \
      --operator 10 --data "$DB" --out bench.xml
}
isql() { timed isql-fb -user SYSDBA -q -i "$1" "$DB/qxacc.fdb"; }
fetched() { timed "$FETCH" "$DB/qxacc.fdb" "SELECT * FROM SP_SISANHYO(0,'','')"; }

SQL=$(mktemp -d)
trap 'rm -rf "$SQL"' EXIT
echo "SELECT * FROM SP_SISANHYO(0,'','');" >"$SQL/rows.sql"
echo "SELECT COUNT(*) FROM SP_SISANHYO(0,'','');" >"$SQL/count.sql"

declare -A runs
for _ in $(seq "$RUNS"); do
  [ -n "$BASE_BIN" ] && runs[base]+="$(road "$BASE_BIN");"
  runs[road]+="$(road "$BIN");"
  runs[rows]+="$(isql "$SQL/rows.sql");"
  runs[floor]+="$(isql "$SQL/count.sql");"
  if [ -n "$FETCH" ]; then runs[fetched]+="$(fetched);"; fi
done

# best NAME FIELD: the smallest of the runs' field (1 wall, 2 CPU, 3 RSS).
best() { tr ';' '\n' <<<"${runs[$1]}" | awk -v f="$2" 'NF { print $f }' | sort -n | head -n 1; }
all() { tr ';' '\n' <<<"${runs[$1]}" | awk -v f="$2" 'NF { printf "%s ", $f }'; }
show() {
  printf '%-22s: wall best %s s (%s), CPU best %s s (%s)\n' "$2" "$(best "$1" 1)" \
    "$(all "$1" 1 | sed 's/ $//')" "$(best "$1" 2)" "$(all "$1" 2 | sed 's/ $//')"
}
[ -n "$BASE_BIN" ] && show base "batch road (base)"
show road "batch road"
show rows "isql-fb, rows printed"
show floor "isql-fb, COUNT(*) only"
if [ -n "$FETCH" ]; then show fetched "rows fetched, dropped"; fi
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
for who in ${BASE_BIN:+base} road; do
  echo "$who / rows printed : wall $(ratio "$(best $who 1)" "$(best rows 1)")," \
       "CPU $(ratio "$(best $who 2)" "$(best rows 2)")"
  echo "$who / engine floor : wall $(ratio "$(best $who 1)" "$(best floor 1)")," \
       "CPU $(ratio "$(best $who 2)" "$(best floor 2)")"
  if [ -n "$FETCH" ]; then
    echo "$who / rows fetched : wall $(ratio "$(best $who 1)" "$(best fetched 1)")," \
         "CPU $(ratio "$(best $who 2)" "$(best fetched 2)")"
  fi
done
echo "peak RSS              : $(tr ';' '\n' <<<"${runs[road]}" | awk 'NF { print $3 }' |
  sort -n | tail -n 1) KB (batch road)"
echo "load average          : $(cut -d' ' -f1-3 /proc/loadavg)"
