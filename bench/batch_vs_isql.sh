#!/usr/bin/env bash
# The whole batch road against isql-fb running the same trial-balance
# procedure on the same database, in the same run, and the batch road's peak
# memory. Needs the large demo set:
#   bash books/make-demo-books.sh --root /tmp/demo-large --large
# Usage: bench/batch_vs_isql.sh [demo root] [runs]
set -euo pipefail
ROOT=${1:-/tmp/demo-large}
RUNS=${2:-5}
BIN=${BIN:-$(cd "$(dirname "$0")/.." && pwd)/build/bin}
DB="$ROOT/norvel/vadadorozor/data/0010"
export ORVANE_COMMON_APPDATA="$ROOT" ORVANE_DOCUMENTS="$ROOT/bench-docs" \
       ORVANE_REGISTRY="$ROOT/registry.ini" XDG_RUNTIME_DIR="$ROOT/bench-run"
mkdir -p "$ORVANE_DOCUMENTS" "$XDG_RUNTIME_DIR"

best() { sort -n | head -n 1; }
batch=() isql=() rss=()
for _ in $(seq "$RUNS"); do
  /usr/bin/time -o "$ROOT/bench-time" -f "%e %M" env ORVANE_PASSWORD="${ORVANE_PASSWORD:-Kanri10}" \
      "$BIN/orvane-rendo-batch" --operator 10 --data "$DB" --out bench.xml >/dev/null 2>&1
  out=$(tail -n 1 "$ROOT/bench-time")
  batch+=("${out% *}") rss+=("${out#* }")
  /usr/bin/time -o "$ROOT/bench-time" -f "%e" isql-fb -user SYSDBA -q "$DB/qxacc.fdb" \
      <<< "SELECT * FROM SP_SISANHYO(0,'','');" >/dev/null
  out=$(tail -n 1 "$ROOT/bench-time")
  isql+=("$out")
done
b=$(printf '%s\n' "${batch[@]}" | best)
i=$(printf '%s\n' "${isql[@]}" | best)
m=$(printf '%s\n' "${rss[@]}" | sort -n | tail -n 1)
echo "batch road: best ${b} s of ${RUNS} (${batch[*]})"
echo "isql-fb   : best ${i} s of ${RUNS} (${isql[*]})"
awk -v b="$b" -v i="$i" 'BEGIN { printf "ratio     : %.2f\n", b / i }'
echo "peak RSS  : ${m} KB (batch road)"
