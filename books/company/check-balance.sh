#!/bin/bash
# 会計データの検算: 仕訳 (SIWAKE) と期首残高 (KISYUZAN) から直接 SQL で集計し、
# 試算表のストアドプロシージャの行と突き合わせる。貸借の一致も確かめる。
#   check-balance.sh <qxacc.fdb>
# すべて一致すれば 0、不一致があれば 1 で終わる。
set -euo pipefail

ISQL=${ISQL:-isql-fb}
DBUSER=${ISC_USER:-SYSDBA}
[ $# -eq 1 ] || { echo "usage: $0 <qxacc.fdb>" >&2; exit 2; }
FDB=$1
case "$FDB" in /*) ;; *) FDB="$(pwd)/$FDB" ;; esac
[ -f "$FDB" ] || { echo "check-balance: no such file: $FDB" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/check-balance.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# SQL (UTF-8) を流して結果を UTF-8 で返す
query() {
  { echo "SET NAMES SJIS_0208;"
    echo "CONNECT '$FDB' USER '$DBUSER';"
    echo "SET HEADING OFF;"
    cat
  } | iconv -f UTF-8 -t CP932 > "$WORK/q.sql"
  "$ISQL" -user "$DBUSER" -q -i "$WORK/q.sql" 2>&1 | iconv -f CP932 -t UTF-8 | sed '/^[[:space:]]*$/d'
}
# 1 つの値
value() { query | head -1 | awk '{print $NF}'; }

FAIL=0
ok() { printf '  ok    %s\n' "$1"; }
ng() { printf '  FAIL  %s\n' "$1"; FAIL=1; }
expect_zero() { # label, count
  if [ "$2" = "0" ]; then ok "$1"; else ng "$1 ($2)"; fi
}

read -r DATATYPE SIME KISHU KIMATU <<< "$(echo "SELECT DATATYPE, SIME, KISHU, KIMATU FROM ACCDEF1 WHERE REC = 1;" | query)"
MEDICAL=0; [ "$DATATYPE" = 3 ] && MEDICAL=1
SHOUGOU=$(echo "SELECT SHOUGOU FROM ACCDEF1 WHERE REC = 1;" | query | sed 's/[[:space:]]*$//')
echo "check-balance: $FDB"
echo "  $SHOUGOU  DATATYPE=$DATATYPE SIME=$SIME $KISHU .. $KIMATU"

# ------------------------------------------------------------------ 仕訳そのもの
n=$(value <<'EOF'
SELECT COUNT(*) FROM (
  SELECT SWKNO FROM SIWAKE WHERE DELFLG = 0 GROUP BY SWKNO
  HAVING COUNT(*) <> 2 OR SUM(IIF(TAISHAKU = 1, 1, 0)) <> 1
      OR SUM(IIF(TAISHAKU = 1, KINGAKU, -KINGAKU)) <> 0 OR MIN(DENNO) <> MAX(DENNO) OR MIN(DDATE) <> MAX(DDATE));
EOF
)
expect_zero "every journal line has one debit and one credit side of equal amount" "$n"

n=$(value <<'EOF'
SELECT COUNT(*) FROM (
  SELECT W.DENNO FROM SIWAKE W JOIN KAMOKUMST K ON K.KCODE = W.KCODE
   WHERE W.DELFLG = 0 AND K.GROUPM1 = '9900'
   GROUP BY W.DENNO HAVING SUM(IIF(W.TAISHAKU = 1, W.KINGAKU, -W.KINGAKU)) <> 0);
EOF
)
expect_zero "sundry (諸口) nets to zero within every voucher" "$n"

n=$(value <<'EOF'
SELECT COUNT(*) FROM SIWAKE W CROSS JOIN ACCDEF1 A
 WHERE A.REC = 1 AND (W.DDATE < A.KISHU OR W.DDATE > A.KIMATU);
EOF
)
expect_zero "every journal date lies in the fiscal year" "$n"

# 月番号を日付から求め直す: 会計月 g = 締め日で区切った月の差、決算仕訳は四半期末月なら決算月、期末日は 16
n=$(value <<'EOF'
SELECT COUNT(*) FROM (
  SELECT T.TUKINO, T.KESSANKBN, T.DDATE, T.KIMATU, MINVALUE(T.CM - T.C0, T.CE - T.C0) AS G
    FROM (SELECT W.TUKINO, W.KESSANKBN, W.DDATE, A.KIMATU,
                 EXTRACT(YEAR FROM W.DDATE) * 12 + EXTRACT(MONTH FROM W.DDATE)
                   + IIF(A.SIME BETWEEN 1 AND 28 AND EXTRACT(DAY FROM W.DDATE) > A.SIME, 1, 0) AS CM,
                 EXTRACT(YEAR FROM A.KISHU) * 12 + EXTRACT(MONTH FROM A.KISHU)
                   + IIF(A.SIME BETWEEN 1 AND 28 AND EXTRACT(DAY FROM A.KISHU) > A.SIME, 1, 0) AS C0,
                 EXTRACT(YEAR FROM A.KIMATU) * 12 + EXTRACT(MONTH FROM A.KIMATU)
                   + IIF(A.SIME BETWEEN 1 AND 28 AND EXTRACT(DAY FROM A.KIMATU) > A.SIME, 1, 0) AS CE
            FROM SIWAKE W CROSS JOIN ACCDEF1 A WHERE A.REC = 1) T) U
 WHERE U.TUKINO <> IIF(U.KESSANKBN = 1 AND U.DDATE = U.KIMATU, 16,
                     U.G + 1 + U.G / 3 + IIF(U.KESSANKBN = 1 AND U.G IN (2, 5, 8, 11), 1, 0));
EOF
)

expect_zero "every journal month number (TUKINO) agrees with its date and settlement flag" "$n"

n=$(value <<'EOF'
SELECT COUNT(*) FROM SIWAKE W LEFT JOIN KAMOKUMST K ON K.KCODE = W.KCODE
 WHERE K.KCODE IS NULL
    OR (W.HCODE <> '' AND NOT EXISTS (SELECT 1 FROM HOJYOMST H WHERE H.KCODE = W.KCODE AND H.HCODE = W.HCODE));
EOF
)
expect_zero "every journal account and sub-account is registered" "$n"

n=$(value <<'EOF'
SELECT COUNT(*) FROM SISETUMST S
 WHERE S.SIWAKECOUNT <> (SELECT COUNT(*) FROM SIWAKE W WHERE W.SCODE = S.SCODE AND W.DELFLG = 0 AND W.TAISHAKU = 1);
EOF
)
expect_zero "journal counts of SISETUMST agree with the journal" "$n"

# ------------------------------------------------------------------ 貸借の一致
# 期首: 借方性 (1, 4) の合計 = 貸方性 (2, 3) の合計
read -r OA OL OX OD <<< "$(query <<'EOF'
SELECT
  SUM(IIF(K.GROUPM1 < '1900', IIF(K.TAISHAKU IN (1, 4), Z.KAISIZAN, -Z.KAISIZAN), 0)),
  SUM(IIF(K.GROUPM1 >= '1900' AND K.GROUPM1 < '4000', IIF(K.TAISHAKU IN (2, 3), Z.KAISIZAN, -Z.KAISIZAN), 0)),
  SUM(IIF(K.GROUPM1 >= '4000', IIF(K.TAISHAKU IN (2, 3), Z.KAISIZAN, -Z.KAISIZAN), 0)),
  SUM(IIF(K.TAISHAKU IN (1, 4), Z.KAISIZAN, -Z.KAISIZAN))
  FROM KISYUZAN Z JOIN KAMOKUMST K ON K.KCODE = Z.KCODE;
EOF
)"
echo "  opening: assets $OA = liabilities+net assets $OL + carried profit on the P/L side $OX"
expect_zero "opening balances: assets = liabilities + net assets (difference)" "$(awk -v a="$OD" 'BEGIN{printf "%d", a * 10000}')"

# 期末 (仕訳から): 資産 = 負債 + 純資産 + 当期損益 (+ 諸口の残り)
for TAX in 0 1; do
  read -r CA CL CP CX CD <<< "$(query <<EOF
WITH R AS (
  SELECT W.KCODE, W.TAISHAKU, W.KINGAKU - IIF($TAX = 1 AND W.ZEIKBN IN (1, 2), W.ZEIGAKU, 0) AS AMT
    FROM SIWAKE W WHERE W.DELFLG = 0
  UNION ALL
  SELECT A.KCODE, W.TAISHAKU, W.ZEIGAKU
    FROM SIWAKE W JOIN ACCDEF2 A ON A.KNAME = IIF(W.ZEIKBN = 1, '仮受消費税', '仮払消費税')
   WHERE $TAX = 1 AND W.DELFLG = 0 AND W.ZEIKBN IN (1, 2) AND W.ZEIGAKU <> 0
  UNION ALL
  SELECT Z.KCODE, 0, Z.KAISIZAN FROM KISYUZAN Z),
B AS (
  SELECT K.GROUPM1, K.TAISHAKU,
         SUM(IIF(R.TAISHAKU = 0, R.AMT,
             IIF((R.TAISHAKU = 1) = (K.TAISHAKU IN (1, 4)), R.AMT, -R.AMT))) AS BAL
    FROM R JOIN KAMOKUMST K ON K.KCODE = R.KCODE GROUP BY K.GROUPM1, K.TAISHAKU)
SELECT
  SUM(IIF(GROUPM1 < '1900', IIF(TAISHAKU IN (1, 4), BAL, -BAL), 0)),
  SUM(IIF(GROUPM1 >= '1900' AND GROUPM1 < '4000', IIF(TAISHAKU IN (2, 3), BAL, -BAL), 0)),
  SUM(IIF(GROUPM1 >= '4000' AND GROUPM1 <> '9900', IIF(TAISHAKU IN (2, 3), BAL, -BAL), 0)),
  SUM(IIF(GROUPM1 = '9900', IIF(TAISHAKU IN (1, 4), BAL, -BAL), 0)),
  SUM(IIF(TAISHAKU IN (1, 4), BAL, -BAL))
  FROM B;
EOF
)"
  echo "  closing (TAX=$TAX): assets $CA = liabilities+net assets $CL + P/L $CP (sundry $CX)"
  expect_zero "closing balances from the journal balance (TAX=$TAX, difference)" "$(awk -v a="$CD" 'BEGIN{printf "%d", a * 10000}')"
  expect_zero "sundry accounts end at zero (TAX=$TAX)" "$(awk -v a="$CX" 'BEGIN{printf "%d", a * 10000}')"
done

# ------------------------------------------------- 試算表プロシージャとの突き合わせ
# 突き合わせは UNION ALL して科目 (補助科目) ごとに差を合計する。プロシージャは 1 回だけ実行される。
p_cols="P.KAISIZAN"; z_cols="-Z.KAISIZAN"; r_cols="0"; s_cols="SUM(X.O)"; having="SUM(X.O) <> 0"
for i in $(seq -w 1 16); do
  p_cols="$p_cols, P.KAR$i"; z_cols="$z_cols, 0"; r_cols="$r_cols, -IIF(R.TUKINO = $((10#$i)) AND R.TAISHAKU = 1, R.AMT, 0)"
  s_cols="$s_cols, SUM(X.D$i)"; having="$having OR SUM(X.D$i) <> 0"
done
for i in $(seq -w 1 16); do
  p_cols="$p_cols, P.KAS$i"; z_cols="$z_cols, 0"; r_cols="$r_cols, -IIF(R.TUKINO = $((10#$i)) AND R.TAISHAKU = 2, R.AMT, 0)"
  s_cols="$s_cols, SUM(X.C$i)"; having="$having OR SUM(X.C$i) <> 0"
done
x_names="O"; for i in $(seq -w 1 16); do x_names="$x_names, D$i"; done; for i in $(seq -w 1 16); do x_names="$x_names, C$i"; done
zeros="0"; for i in $(seq 1 32); do zeros="$zeros, 0"; done

# 仕訳の行 (税抜なら消費税額を仮受・仮払消費税へ移す)。$1 TAX, $2 仕訳の条件 (W.)
journal_rows() {
  cat <<EOF
  SELECT W.KCODE, W.HCODE, W.TUKINO, W.TAISHAKU, W.KINGAKU - IIF($1 = 1 AND W.ZEIKBN IN (1, 2), W.ZEIGAKU, 0) AS AMT
    FROM SIWAKE W WHERE W.DELFLG = 0 AND ($2)
  UNION ALL
  SELECT A.KCODE, '' AS HCODE, W.TUKINO, W.TAISHAKU, W.ZEIGAKU
    FROM SIWAKE W JOIN ACCDEF2 A ON A.KNAME = IIF(W.ZEIKBN = 1, '仮受消費税', '仮払消費税')
   WHERE $1 = 1 AND W.DELFLG = 0 AND W.ZEIKBN IN (1, 2) AND W.ZEIGAKU <> 0 AND ($2)
EOF
}

# $1 見出し, $2 TAX, $3 プロシージャ呼び出し, $4 仕訳の条件 (W.), $5 期首残高の条件 (Z.), $6 補助科目も比べる (1/0)
compare() {
  local label=$1 tax=$2 call=$3 wcond=$4 zcond=$5 subs=$6 kcond res rows accts badacc badsub
  kcond="K.USE = 1"
  [ $MEDICAL = 1 ] && kcond="$kcond AND K.GROUPM1 <> '9900'"
  res=$(query <<EOF
/* 科目行: 行の有無 (N), 補助科目数 (H), 期首残高と月別の借方・貸方 */
WITH R AS (
$(journal_rows "$tax" "$wcond"))
SELECT COUNT(*) FROM (
  SELECT X.KCODE FROM (
    SELECT P.KCODE, 1 AS N, P.HOJCNT AS H, $p_cols FROM $call P WHERE P.HNAME = ''
    UNION ALL SELECT K.KCODE, -1, 0, $zeros FROM KAMOKUMST K WHERE $kcond
    UNION ALL SELECT H.KCODE, 0, -1, $zeros FROM HOJYOMST H JOIN KAMOKUMST K ON K.KCODE = H.KCODE WHERE H.USE = 1 AND $kcond
    UNION ALL SELECT Z.KCODE, 0, 0, $z_cols FROM KISYUZAN Z JOIN KAMOKUMST K ON K.KCODE = Z.KCODE WHERE ($zcond) AND $kcond
    UNION ALL SELECT R.KCODE, 0, 0, $r_cols FROM R JOIN KAMOKUMST K ON K.KCODE = R.KCODE WHERE $kcond
  ) X (KCODE, N, H, $x_names)
  GROUP BY X.KCODE HAVING SUM(X.N) <> 0 OR SUM(X.H) <> 0 OR $having);
SELECT COUNT(*), SUM(IIF(P.HNAME = '', 1, 0)) FROM $call P;
EOF
)
  badacc=$(sed -n 1p <<< "$res" | awk '{print $1}')
  read -r rows accts <<< "$(sed -n 2p <<< "$res")"
  badsub=0
  if [ "$subs" = 1 ]; then
    res=$(query <<EOF
/* 補助科目行 (補助コード空白の行は補助科目なしの部分): 登録された補助科目の行の有無 (N) と金額 */
WITH R AS (
$(journal_rows "$tax" "$wcond"))
SELECT COUNT(*) FROM (
  SELECT X.KCODE FROM (
    SELECT P.KCODE, P.HCODE, IIF(P.HCODE = '', 0, 1) AS N, $p_cols FROM $call P WHERE P.HNAME <> ''
    UNION ALL SELECT H.KCODE, H.HCODE, -1, $zeros FROM HOJYOMST H JOIN KAMOKUMST K ON K.KCODE = H.KCODE WHERE H.USE = 1 AND $kcond
    UNION ALL SELECT Z.KCODE, Z.HCODE, 0, $z_cols FROM KISYUZAN Z JOIN KAMOKUMST K ON K.KCODE = Z.KCODE
               WHERE ($zcond) AND $kcond AND K.HOJYO = 1
    UNION ALL SELECT R.KCODE, R.HCODE, 0, $r_cols FROM R JOIN KAMOKUMST K ON K.KCODE = R.KCODE
               WHERE $kcond AND K.HOJYO = 1
  ) X (KCODE, HCODE, N, $x_names)
  GROUP BY X.KCODE, X.HCODE HAVING SUM(X.N) <> 0 OR $having);
EOF
)
    badsub=$(sed -n 1p <<< "$res" | awk '{print $1}')
  fi
  if [ -z "$badacc" ] || [ -z "$badsub" ] || [ -z "${accts:-}" ]; then ng "$label: query failed: $res"; return; fi
  if [ "$badacc$badsub" = "00" ]; then
    ok "$label: $accts accounts, $rows rows agree with the journal"
  else
    ng "$label: rows $rows, accounts $accts, accounts that differ $badacc, sub-accounts that differ $badsub"
  fi
}

# 行の並び: 科目行、(補助コード空白の行)、HOJCNT 行の補助科目行
structure() { # $1 見出し, $2 プロシージャ呼び出し
  local res
  res=$(query <<EOF | awk '
    { k = $1; h = $2; c = $3; blank = ($4 == "B") }
    $4 == "A" { if (left > 0) bad++; cur = k; left = c; maybeblank = (c > 0); accts++; if (g9900 == 0 && $5 == "9900") g9900 = 1; next }
    { if (k != cur) { bad++; next }
      if (blank) { if (!maybeblank) bad++; maybeblank = 0; next }
      maybeblank = 0; if (left <= 0) bad++; left-- }
    END { if (left > 0) bad++; printf "%d %d %d\n", accts, bad + 0, g9900 + 0 }'
SELECT KCODE, IIF(HCODE = '', '-', HCODE), HOJCNT, IIF(HNAME = '', 'A', IIF(HCODE = '', 'B', 'S')), GROUPM1 FROM $2;
EOF
)
  read -r accts bad g9900 <<< "$res"
  expect_zero "$1: every account row is followed by its HOJCNT sub-account rows" "$bad"
  if [ $MEDICAL = 1 ]; then
    expect_zero "$1: no GROUPM1 9900 rows" "$g9900"
  elif [ "$g9900" = 1 ]; then
    ok "$1: GROUPM1 9900 rows (sundry) present"
  else
    ng "$1: GROUPM1 9900 rows (sundry) missing"
  fi
}

if [ $MEDICAL = 1 ]; then main() { echo "SP_SISANHYO('', $1, 0)"; }; else main() { echo "SP_SISANHYO($1, '', '')"; }; fi
structure "$(main 0)" "$(main 0)"
for TAX in 0 1; do
  compare "$(main $TAX)" $TAX "$(main $TAX)" "1 = 1" "1 = 1" 1
done

# 部門・施設を絞った呼び出し
BC=$(echo "SELECT FIRST 1 BCODE FROM BUMONMST WHERE BCODE <> '' ORDER BY SEQ, BCODE;" | query | awk '{print $1}')
BG=$(echo "SELECT FIRST 1 GCODE FROM GROUPLIST ORDER BY GCODE;" | query | awk '{print $1}')
SC=$(echo "SELECT FIRST 1 SCODE FROM SISETUMST WHERE SCODE <> '' ORDER BY SCODE DESC;" | query | awk '{print $1}')
SG=$(echo "SELECT FIRST 1 GCODE FROM SISETUGROUPLIST ORDER BY GCODE;" | query | awk '{print $1}')
if [ -n "$BC" ]; then
  if [ $MEDICAL = 1 ]; then call="SP_SISANHYO_BUMON('', '$BC', 1, 0)"; else call="SP_SISANHYO_BUMON(1, 0, '', '$BC')"; fi
  compare "$call" 1 "$call" "W.BCODE = '$BC'" "Z.BCODE = '$BC'" 1
  if [ $MEDICAL = 1 ]; then call="SP_SISANHYO_BUMONGOKEI(0, '$BC', 0)"; else call="SP_SISANHYO_BUMONGOKEI(0, '$BC')"; fi
  compare "$call" 0 "$call" "W.BCODE = '$BC'" "Z.BCODE = '$BC'" 0
fi
if [ -n "$BG" ]; then
  if [ $MEDICAL = 1 ]; then call="SP_SISANHYO_BUMONGOKEI(0, '$BG', 0)"; else call="SP_SISANHYO_BUMONGOKEI(0, '$BG')"; fi
  cond="BCODE IN (SELECT L.BCODE FROM GROUPLIST L WHERE L.GCODE = '$BG')"
  compare "$call" 0 "$call" "W.$cond" "Z.$cond" 0
fi
if [ -n "$SC" ]; then
  if [ $MEDICAL = 1 ]; then call="SP_SISANHYO_SISETU('$SC', 0)"; else call="SP_SISANHYO(0, '$SC', '')"; fi
  compare "$call" 0 "$call" "W.SCODE = '$SC'" "Z.SCODE = '$SC'" 1
fi
if [ -n "$SG" ]; then
  if [ $MEDICAL = 1 ]; then call="SP_SISANHYO_GROUP('$SG', 1)"; else call="SP_SISANHYO(1, '', '$SG')"; fi
  cond="SCODE IN (SELECT G.SCODE FROM SISETUGROUPLIST G WHERE G.GCODE = '$SG')"
  compare "$call" 1 "$call" "W.$cond" "Z.$cond" 0
fi
if [ $MEDICAL = 1 ]; then
  call="SP_SISANHYO('', 0, 8)"
  cond="SCODE IN (SELECT M.SCODE FROM SISETUMST M WHERE BIN_AND(M.MB_JIGYOU, 8) <> 0)"
  compare "$call" 0 "$call" "W.$cond" "Z.$cond" 0
fi

if [ $FAIL = 0 ]; then echo "check-balance: all checks passed"; else echo "check-balance: FAILED"; fi
exit $FAIL
