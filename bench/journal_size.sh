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
#   LEDGER  0: leave out ledger-cli even where it is installed
set -euo pipefail
RUNS=${1:-5}
SIZES=${SIZES:-10000 1000000}
BASE=${BASE:-/tmp/demo}
HERE=$(cd "$(dirname "$0")" && pwd)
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

rows=()
for lines in $SIZES; do
  root=$BASE-$(label "$lines")
  make_books "$lines" "$root"
  read -r _ built <"$root/bench-journal-lines"
  fdb=$root/norvel/vadadorozor/data/0010/qxacc.fdb
  road=$(bash "$HERE/batch_road.sh" "$root" "$RUNS")
  echo "$lines lines:" >&2
  echo "$road" | sed 's/^/  /' >&2
  t=$(sed -n 's/^time *: best \([0-9.]*\) s.*/\1/p' <<<"$road")
  m=$(sed -n 's/^peak RSS : .*\.\.\([0-9]*\) KB/\1/p' <<<"$road")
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
  rows+=("$(printf '%-9s %-8s %-10s %-12s %s' "$lines" "${built}s" "${t} s" "${m} KB" "$l")")
done
# books: the time make-demo-books.sh took
printf '%-9s %-8s %-10s %-12s %s\n' lines books "batch road" "peak RSS" "ledger bal"
printf '%s\n' "${rows[@]}"
