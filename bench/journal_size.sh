#!/usr/bin/env bash
# The batch road at two sizes of the journal: the large data set made with
# 10,000 and with 1,000,000 journal lines (make-demo-books.sh --journal-lines),
# the same accounts and sub-accounts in both. With ledger-cli installed, the
# same journal (valid lines and opening balances) is also written as a ledger
# file and summed with `ledger bal`, for a feel of what reading the journal
# itself costs.
#   bench/journal_size.sh [runs]
# Environment:
#   SIZES   journal lines of each run (default "10000 1000000")
#   BASE    books go to ${BASE}-<size> (default /tmp/demo: /tmp/demo-10k,
#           /tmp/demo-1m); a folder made for the same size earlier is reused
#           (remove it to rebuild)
#   BIN     the folder of orvane-rendo-batch (default build-bench/bin)
#   BASE_BIN  a second build to pair with: each round runs both, base first
#   LEDGER  0: leave out ledger-cli even where it is installed
set -euo pipefail
RUNS=${1:-5}
SIZES=${SIZES:-10000 1000000}
BASE=${BASE:-/tmp/demo}
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=${BIN:-$HERE/../build-bench/bin}
BASE_BIN=${BASE_BIN:-}
BOOKS=$HERE/../books

# label LINES: 10000 -> 10k, 1000000 -> 1m.
label() {
  if [ $(($1 % 1000000)) = 0 ]; then echo "$(($1 / 1000000))m"
  elif [ $(($1 % 1000)) = 0 ]; then echo "$(($1 / 1000))k"
  else echo "$1"; fi
}

# make_books LINES ROOT: the demo books with the large data set of LINES lines,
# unless ROOT already holds them (its stamp records the size and build time).
make_books() {
  local lines=$1 root=$2 start
  if [ "$(cut -d' ' -f1 "$root/bench-journal-lines" 2>/dev/null)" = "$lines" ]; then
    return
  fi
  echo "journal_size: making $root ($lines journal lines)..." >&2
  rm -f "$root/journal.ledger"
  start=$SECONDS
  bash "$BOOKS/make-demo-books.sh" --root "$root" --journal-lines "$lines" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; exit 1; }
  echo "$lines $((SECONDS - start))" >"$root/bench-journal-lines"
}

# write_ledger FDB FILE: the valid journal lines (one transaction each) and
# the opening balances (one transaction) as a ledger-cli journal.
write_ledger() {
  local fdb=$1 out=$2 sql
  sql=$(mktemp)
  cat >"$sql" <<'EOF'
SET HEADING OFF;
SELECT 'O|' || Z.KCODE || '|' || Z.HCODE || '|' || IIF(K.TAISHAKU IN (1, 4), Z.KAISIZAN, -Z.KAISIZAN)
  FROM KISYUZAN Z JOIN KAMOKUMST K ON K.KCODE = Z.KCODE WHERE Z.KAISIZAN <> 0;
SELECT 'J|' || SWKNO || '|' || DDATE || '|' || KCODE || '|' || HCODE || '|' || KINGAKU
  FROM SIWAKE WHERE DELFLG = 0 ORDER BY SWKNO, TAISHAKU;
EOF
  isql-fb -q -user SYSDBA -i "$sql" "$fdb" | LC_ALL=C awk -F'|' '
    function amount(a) { if (index(a, ".")) { sub(/0+$/, "", a); sub(/\.$/, "", a) } return a }
    function account(k, h) { return "K" k ":" (h == "" ? "-" : h) }
    { sub(/ +$/, "") }
    $1 == "O" { opening = opening sprintf("    %s  %s\n", account($2, $3), amount($4)) }
    # both sides of a line, debit first; a line is a transaction
    $1 == "J" && $2 != no { no = $2; debit = account($4, $5); next }
    $1 == "J" { printf "%s j\n    %s  %s\n    %s\n\n", $3, debit, amount($6), account($4, $5) }
    END { printf "2000-01-01 opening\n%s", opening }' >"$out"
  rm -f "$sql"
}

use_ledger=0
if [ "${LEDGER:-1}" != 0 ] && command -v ledger >/dev/null; then use_ledger=1; fi

# One round runs each size once with each build (base first), so that a
# change of the machine's load falls on both alike.
declare -A wall cpu rss
builds="${BASE_BIN:+base} new"
for lines in $SIZES; do make_books "$lines" "$BASE-$(label "$lines")"; done
for _ in $(seq "$RUNS"); do
  for lines in $SIZES; do
    root=$BASE-$(label "$lines")
    for b in $builds; do
      bin=$BIN
      [ "$b" = base ] && bin=$BASE_BIN
      road=$(BIN="$bin" bash "$HERE/batch_road.sh" "$root" 1)
      wall[$b,$lines]+="$(sed -n 's/^time *: best \([0-9.]*\) s.*/\1/p' <<<"$road") "
      cpu[$b,$lines]+="$(sed -n 's/^cpu *: best \([0-9.]*\) s.*/\1/p' <<<"$road") "
      rss[$b,$lines]+="$(sed -n 's/^peak RSS : .*\.\.\([0-9]*\) KB/\1/p' <<<"$road") "
    done
  done
done
least() { tr ' ' '\n' <<<"$1" | awk 'NF' | sort -n | head -n 1; }
most() { tr ' ' '\n' <<<"$1" | awk 'NF' | sort -n | tail -n 1; }

rows=()
for lines in $SIZES; do
  root=$BASE-$(label "$lines")
  read -r _ built <"$root/bench-journal-lines"
  fdb=$root/norvel/vadadorozor/data/0010/qxacc.fdb
  l="-"
  if [ $use_ledger = 1 ]; then
    [ -s "$root/journal.ledger" ] || write_ledger "$fdb" "$root/journal.ledger"
    lt=()
    for _ in $(seq "$RUNS"); do
      /usr/bin/time -o "$root/bench-time" -f "%e %M" ledger -f "$root/journal.ledger" bal >/dev/null
      lt+=("$(tail -n 1 "$root/bench-time")")
    done
    l=$(printf '%s\n' "${lt[@]}" | sort -n | head -n 1)
    l="${l% *} s, ${l#* } KB"
  fi
  for b in $builds; do
    echo "$lines lines, $b: wall ${wall[$b,$lines]}, CPU ${cpu[$b,$lines]}" >&2
    rows+=("$(printf '%-9s %-5s %-8s %-10s %-10s %-12s %s' "$lines" "$b" "${built}s" \
      "$(least "${wall[$b,$lines]}") s" "$(least "${cpu[$b,$lines]}") s" \
      "$(most "${rss[$b,$lines]}") KB" "$l")")
  done
done
# books: the time make-demo-books.sh took
printf '%-9s %-5s %-8s %-10s %-10s %-12s %s\n' lines build books "road wall" "road CPU" "peak RSS" \
  "ledger bal"
printf '%s\n' "${rows[@]}"
# The largest size against the smallest, by the best CPU time of each build.
set -- $SIZES
small=$1 large=${!#}
for b in $builds; do
  awk -v b="$b" -v w1="$(least "${wall[$b,$small]}")" -v w2="$(least "${wall[$b,$large]}")" \
      -v c1="$(least "${cpu[$b,$small]}")" -v c2="$(least "${cpu[$b,$large]}")" \
      -v s="$small" -v l="$large" \
      'BEGIN { printf "%s: %s against %s lines: wall %.2fx, CPU %.2fx\n", b, l, s, w2 / w1, c2 / c1 }'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
