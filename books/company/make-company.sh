#!/bin/bash
# 会計データ (qxacc.fdb) を作る。
#   make-company.sh <qxacc.fdb のパス> <プロファイル>
# プロファイル: corp99 corp20 short medical individual v7 amp large
# SQL は UTF-8 で書き、実行時に CP932 (Shift_JIS) へ変換して isql-fb (SET NAMES SJIS_0208) で流す。
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
DATA="$HERE/data"
ISQL=${ISQL:-isql-fb}
GFIX=${GFIX:-gfix}
# データベースのパスはファイルシステムの名前 (UTF-8) のまま渡す。エンジンはロケールの
# 文字種でファイル名に直すため、ツールは UTF-8 のロケールで動かす (C では ASCII 以外の
# パスを開けない)。
FB_LOCALE=${FB_LOCALE:-C.UTF-8}
isql_run() { LC_ALL=$FB_LOCALE "$ISQL" "$@"; }
gfix_run() { LC_ALL=$FB_LOCALE "$GFIX" "$@"; }
DBUSER=${ISC_USER:-SYSDBA}
# The accounting product's database account owns the books (it validates them).
DBOWNER=${FB_OWNER:-MARDEL}

usage() {
  echo "usage: $0 <qxacc.fdb> <corp99|corp20|short|medical|individual|v7|amp|large>" >&2
  exit 2
}
[ $# -eq 2 ] || usage
FDB=$1
PROFILE=$2
case "$FDB" in /*) ;; *) FDB="$(pwd)/$FDB" ;; esac

# ------------------------------------------------------------ 既定値 (法人・3月決算)
CHART=corp            # 科目体系: corp / indiv / medical
EXTRA_CHART=""        # 追加の科目 (原価計算など)
OPENING=corp
DATATYPE=1
CODETYPE=1
SHOUGOU="株式会社オルヴァン商事"
SKANA="カブシキガイシャオルヴァンショウジ"
ENTTEXT=""
SCODE1="0001"
POST="150-0002"
ADD1="東京都渋谷区渋谷二丁目１５番１号"
ADD2="渋谷クロスビル７階"
TEL="03-5468-1234"
MAIL="info@orvane-shoji.example.jp"
YAKUMEI1="代表取締役"
NENDO=12
KISHU=2024-04-01
KIMATU=2025-03-31
ZKISHU=2023-04-01
ZZKISHU=2022-04-01
SIME=99
TAXDEFUH=1
TAXKANNI=0
SITEN=0
BUMON=1
GENKA_USE=0
VERSION="8 0 0"
V7=0
NLINES=20000
SCALE=1
SEED=20240401
BLANKSUB=150
HISTORY=97
DELETE=211
SALARY=4000000
BULK=0
LARGE=0
SISETU=$'|本社|0'                       # SCODE|名称|事業区分 (1 行ずつ)
BUMONS=$'01|営業部\n02|管理部\n03|物流部'   # BCODE|名称
SISETUBUM=""                            # SCODE|BCODE
BGROUPS=$'G1|営業部門|01\nG1|営業部門|03'  # GCODE|名称|BCODE
SGROUPS=""                              # GCODE|名称|SCODE
MAINSISETU=""
KIKIN=""
SUBRENAME=""

case "$PROFILE" in
  corp99) ;;
  corp20)
    SHOUGOU="株式会社みなと精工"; SKANA="カブシキガイシャミナトセイコウ"; SCODE1="0002"
    POST="231-0023"; ADD1="神奈川県横浜市中区山下町２２番地"; ADD2=""; TEL="045-641-2200"
    MAIL="keiri@minato-seiko.example.jp"
    NENDO=31; KISHU=2024-03-21; KIMATU=2025-03-20; ZKISHU=2023-03-21; ZZKISHU=2022-03-21; SIME=20
    TAXDEFUH=0; SITEN=1; NLINES=8000; SEED=20240321; SALARY=1200000
    SISETU=$'01|本店|0\n02|大阪支店|0'
    SGROUPS=$'S1|全店|01\nS1|全店|02'
    MAINSISETU="01"
    ;;
  short)
    SHOUGOU="株式会社ひかりテック"; SKANA="カブシキガイシャヒカリテック"; SCODE1="0003"
    POST="530-0001"; ADD1="大阪府大阪市北区梅田一丁目３番１号"; ADD2=""; TEL="06-6341-0001"
    MAIL="info@hikari-tech.example.jp"
    NENDO=1; KISHU=2024-10-15; KIMATU=2025-03-31; ZKISHU=""; ZZKISHU=""
    OPENING=new; NLINES=3000; SEED=20241015; SALARY=600000; TAXDEFUH=1
    ;;
  medical)
    CHART=medical; OPENING=medical; DATATYPE=3; CODETYPE=1
    SHOUGOU="医療法人社団 青葉会"; SKANA="イリョウホウジンシャダンアオバカイ"; SCODE1="0101"
    POST="225-0011"; ADD1="神奈川県横浜市青葉区あざみ野二丁目９番"; ADD2=""; TEL="045-901-3300"
    MAIL="jimu@aobakai.example.jp"; YAKUMEI1="理事長"
    NENDO=18; TAXDEFUH=0; SITEN=1; BUMON=1; NLINES=15000; SEED=20240402; SALARY=8000000
    SISETU=$'00|法人本部|1\n01|青葉台病院|8\n02|訪問看護ステーションあおば|4'
    BUMONS=$'001|本部事務局\n101|内科\n102|外科\n103|整形外科\n109|病院事務部\n201|訪問看護'
    SISETUBUM=$'00|001\n01|101\n01|102\n01|103\n01|109\n02|201'
    BGROUPS=$'G10|診療部門|101\nG10|診療部門|102\nG10|診療部門|103'
    SGROUPS=$'G1|医療・介護施設|01\nG1|医療・介護施設|02'
    MAINSISETU="01"
    KIKIN="有"
    ;;
  individual)
    CHART=indiv; OPENING=indiv; DATATYPE=2; CODETYPE=1
    SHOUGOU="山田商店"; SKANA="ヤマダショウテン"; SCODE1="0201"
    POST="420-0852"; ADD1="静岡県静岡市葵区紺屋町１１番地"; ADD2=""; TEL="054-252-1111"
    MAIL=""; YAKUMEI1="事業主"
    NENDO=6; KISHU=2024-01-01; KIMATU=2024-12-31; ZKISHU=2023-01-01; ZZKISHU=2022-01-01
    TAXDEFUH=0; TAXKANNI=1; BUMON=0; NLINES=4000; SEED=20240101; SALARY=230000
    ;;
  v7)
    SHOUGOU="株式会社旧版データ"; SKANA="カブシキガイシャキュウハンデータ"; SCODE1="0007"
    VERSION="7 0 4"; V7=1; NLINES=3000; SEED=20150401
    ;;
  amp)
    SHOUGOU="A&B<テスト>商事"; SKANA="エーアンドビーテストショウジ"; SCODE1="0008"
    ENTTEXT="A&B<テスト>商事"
    NLINES=2000; SEED=20240408
    SUBRENAME="株式会社A&B<東京>"
    ;;
  large)
    SHOUGOU="株式会社大規模データ工業"; SKANA="カブシキガイシャダイキボデータコウギョウ"; SCODE1="0009"
    EXTRA_CHART=genka; GENKA_USE=1
    # JOURNAL_LINES (make-demo-books.sh --journal-lines) sizes the journal for benchmarks
    NLINES=${JOURNAL_LINES:-1000000}; SCALE=10; SEED=20240409; HISTORY=499; DELETE=1009; SALARY=3000000
    BUMONS=$'01|営業部\n02|管理部\n03|物流部\n04|製造部'
    BULK=1; LARGE=1
    ;;
  *) usage ;;
esac
[ -n "$ENTTEXT" ] || ENTTEXT="$SHOUGOU"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/make-company.XXXXXX")
[ -n "${KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT

sq() { printf "%s" "$1" | sed "s/'/''/g"; }
dateval() { if [ -n "$1" ]; then echo "'$1'"; else echo "NULL"; fi; }

# UTF-8 の SQL を CP932 にして流す
run_sql() {
  local src=$1 name t0
  t0=$SECONDS
  name=$(basename "$src" .sql)
  # @FDB@ はデータベースのパス: 変換の後で UTF-8 のまま入れる
  iconv -f UTF-8 -t CP932 "$src" |
    FDB_SQL=$(sq "$FDB") LC_ALL=C awk '{
      while ((i = index($0, "@FDB@")) > 0) $0 = substr($0, 1, i - 1) ENVIRON["FDB_SQL"] substr($0, i + 5)
      print
    }' > "$WORK/$name.sjis.sql"
  isql_run -user "$DBUSER" -q -b -c 20000 -i "$WORK/$name.sjis.sql" > "$WORK/$name.log" 2>&1 || {
    echo "make-company: $name failed" >&2
    iconv -f CP932 -t UTF-8 "$WORK/$name.log" >&2 || cat "$WORK/$name.log" >&2
    exit 1
  }
  if grep -q -e 'Statement failed' -e 'SQLSTATE' "$WORK/$name.log"; then
    echo "make-company: $name reported errors" >&2
    iconv -f CP932 -t UTF-8 "$WORK/$name.log" >&2 || cat "$WORK/$name.log" >&2
    exit 1
  fi
  [ -z "${VERBOSE:-}" ] || echo "make-company: $name $((SECONDS - t0)) s" >&2
}

header() {
  echo "SET NAMES SJIS_0208;"
  echo "SET SQL DIALECT 3;"
  echo "CONNECT '@FDB@' USER '$DBUSER';"
}

# -------------------------------------------------------------- データベース作成
mkdir -p "$(dirname "$FDB")"
rm -f "$FDB"
{
  echo "SET NAMES SJIS_0208;"
  echo "SET SQL DIALECT 3;"
  echo "CREATE DATABASE '@FDB@' USER '$DBOWNER' PAGE_SIZE 16384 DEFAULT CHARACTER SET SJIS_0208;"
  cat "$HERE/schema.sql"
  echo "COMMIT;"
  cat "$HERE/proc-common.sql"
  if [ "$CHART" = medical ]; then cat "$HERE/proc-medical.sql"; else cat "$HERE/proc-general.sql"; fi
  echo "COMMIT;"
  cat "$HERE/grants.sql"
  [ "$CHART" != medical ] || cat "$HERE/grants-medical.sql"
  if [ $V7 = 1 ]; then
    # 7.x のデータには後の版で増えた基本設定の項目がない
    echo "ALTER TABLE ACCDEF1 DROP KESSAN_KIKAN, DROP CASHFLOW_KIKAN1, DROP CASHFLOW_KIKAN2,"
    echo "  DROP SDAI_HASUU3, DROP GENKA_HWORD6, DROP KURIKOSI1, DROP KURIKOSI2;"
    echo "COMMIT;"
  fi
  cat "$HERE/gen-tables.sql"
} > "$WORK/01-create.sql"
run_sql "$WORK/01-create.sql"
# 作成中は同期書き込みを止める (最後に戻す)
gfix_run -user "$DBUSER" -write async "$FDB"

# -------------------------------------------------------------- 基本設定・マスタ
read -r VMAJ VMIN1 VMIN2 <<< "$VERSION"
{
  header
  cat <<EOF
INSERT INTO ACCDEF1 (REC, GROUPID, ENTTEXT, SERIAL, TANTOU, GYOUSHU, DATATYPE, CODETYPE, SCODE1, SCODE2,
  SKANA, SHOUGOU, POST, ADD1, ADD2, TEL, MAIL, ZZKISHU, ZKISHU, NENDO, KISHU, KIMATU, KAISI, SIME, KAISINO,
  GENGOU_FLG, GENGOU_HOSEI, GENGOU_NAME, YAKUMEI1, YAKUMEI2, YAKUMEI3,
  OLD_TAX_RATE1, NEW_TAX_RATE1, CHG_DAYS1, OLD_TAX_RATE2, NEW_TAX_RATE2, CHG_DAYS2,
  CALCU, TAXU_HASUU, TAXH_HASUU, TAXDEFUH, TAXKANNI, TAXJIGYOU, GENKAPRINT, KANSA_LOCK, TEGATADICSW,
  CASHFLOWSW, SDAI_HASUU1, SDAI_HASUU2, CONVERT, SHOUHYOU, SITEN, BUMON, DATALOCK, FUMEI_KCODE,
  GENKA_USE, GENKA_HWORD1, GENKA_HWORD2, GENKA_HWORD3, GENKA_HWORD4, GENKA_HWORD5)
VALUES (1, 1, '$(sq "$ENTTEXT")', 'QX-$SCODE1-2024', 1, 0, $DATATYPE, $CODETYPE, '$SCODE1', '',
  '$(sq "$SKANA")', '$(sq "$SHOUGOU")', '$POST', '$(sq "$ADD1")', '$(sq "$ADD2")', '$TEL', '$(sq "$MAIL")',
  $(dateval "$ZZKISHU"), $(dateval "$ZKISHU"), $NENDO, '$KISHU', '$KIMATU', '$KISHU', $SIME, 1,
  0, 0, '令和', '$(sq "$YAKUMEI1")', '', '',
  5, 8, '2014-04-01', 8, 10, '2019-10-01',
  0, 0, 0, $TAXDEFUH, $TAXKANNI, 1, 0, 0, 0,
  0, 0, 0, 0, 0, $SITEN, $BUMON, 0, '',
  $GENKA_USE, '材料費', '労務費', '外注加工費', '製造経費', '当期製品製造原価');
EOF
  if [ $V7 = 0 ]; then
    echo "UPDATE ACCDEF1 SET KESSAN_KIKAN = 16, CASHFLOW_KIKAN1 = 1, CASHFLOW_KIKAN2 = 16, SDAI_HASUU3 = 0,"
    echo "  GENKA_HWORD6 = '', KURIKOSI1 = $TAXDEFUH, KURIKOSI2 = $TAXDEFUH WHERE REC = 1;"
  fi
  if [ $DATATYPE = 2 ]; then
    cat <<EOF
UPDATE ACCDEF1 SET AO_ADD1 = '$(sq "$ADD1")', AO_KANA = 'ヤマダ タロウ', AO_SIMEI = '山田 太郎',
  AO_GYOUSHU = '食料品小売業', AO_YAGO = '$(sq "$SHOUGOU")', AO_KANYU = '静岡青色申告会', AO_TEL = '$TEL',
  AO_SHOKUGYO1 = '小売業', AO_SHOKUGYO2 = '' WHERE REC = 1;
EOF
  fi
  echo "INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2, UPDATEDAY) VALUES (1, $VMAJ, $VMIN1, $VMIN2, '2024-04-01 09:00:00');"

  # 登録情報 (基本設定)
  while IFS='|' read -r code type text; do
    echo "INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '$code', '$type', '$(sq "$text")');"
  done <<EOF
過去明細取り込み|整数|0
合算データ区分|整数|0
合算データ数|整数|0
一括税抜処理|整数|0
科目コード桁数|整数|$([ $CHART = medical ] && echo 4 || echo 3)
補助コード桁数|整数|3
部門コード桁数|整数|$([ $CHART = medical ] && echo 3 || echo 2)
印刷用期間使用区分|整数|0
印刷用期間（期首）|日付|${KISHU//-//}
印刷用期間（期末）|日付|${KIMATU//-//}
個別原価使用区分|整数|0
個別原価別名|文字|個別原価
個別原価コード桁数|整数|0
＃USE|整数|0
EOF
  echo "INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('減価償却設定', '250%定率法で償却する経過措置', '整数', '0');"
  echo "INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('減価償却設定', '200%定率法で償却する経過措置', '整数', '1');"
  if [ -n "$KIKIN" ]; then
    echo "INSERT INTO MSD_HOUKOKU (MDGROUP, MDCODE, MDTYPE, MDTEXT1) VALUES ('法人概要', '基金', '文字', '$KIKIN');"
    echo "INSERT INTO MSD_HOUKOKU (MDGROUP, MDCODE, MDTYPE, MDTEXT1) VALUES ('法人概要', '設立年月日', '日付', '2006/10/01');"
  fi

  # 施設 (支店)・部門
  while IFS='|' read -r sc name jig; do
    [ -n "$name" ] || continue
    echo "INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU, BUMEX, XSTR) VALUES ('$sc', '$(sq "$name")', $jig, 0, '');"
  done <<< "$SISETU"
  if [ $BUMON -gt 0 ]; then
    n=0
    while IFS='|' read -r bc name; do
      [ -n "$bc" ] || continue
      n=$((n + 1))
      echo "INSERT INTO BUMONMST (BCODE, BNAME, SEQ) VALUES ('$bc', '$(sq "$name")', $n);"
    done <<< "$BUMONS"
    while IFS='|' read -r sc bc; do
      [ -n "$bc" ] || continue
      echo "INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('$sc', '$bc');"
    done <<< "$SISETUBUM"
    while IFS='|' read -r gc name bc; do
      [ -n "$gc" ] || continue
      echo "INSERT INTO GROUPLIST (GCODE, BCODE, GNAME) VALUES ('$gc', '$bc', '$(sq "$name")');"
    done <<< "$BGROUPS"
  fi
  while IFS='|' read -r gc name sc; do
    [ -n "$gc" ] || continue
    echo "INSERT INTO SISETUGROUPLIST (GCODE, SCODE, GNAME) VALUES ('$gc', '$sc', '$(sq "$name")');"
  done <<< "$SGROUPS"

  # 合計行
  case $CHART in corp) tot=totals-corp ;; indiv) tot=totals-indiv ;; medical) tot=totals-medical ;; esac
  awk -F'|' -v q="'" '
    /^#/ || NF < 8 { next }
    { for (i = 1; i <= NF; i++) gsub(q, q q, $i)
      jig = (NF >= 9 && $9 != "") ? $9 : 31
      printf "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY, KESKUBUN, KESSAN_USE, KESSAN_TEXT, MB_JIGYOU) VALUES (%d, %s%s%s, %s%s%s, %s%s%s, %d, %d, %d, %s%s%s, %d);\n",
        $1, q, $2, q, q, $3, q, q, $4, q, $5, $6, $7, q, $8, q, jig }' "$DATA/$tot.txt"

  # 科目・補助科目・役割
  charts="$DATA/chart-$CHART.txt"
  [ -z "$EXTRA_CHART" ] || charts="$charts $DATA/chart-$EXTRA_CHART.txt"
  # shellcheck disable=SC2086
  awk -F'|' -v q="'" '
    /^#/ || NF < 7 { next }
    { for (i = 1; i <= NF; i++) gsub(q, q q, $i)
      n++
      bspl = ($4 < "4000" || $3 == "9900") ? "B" : "P"
      printf "INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, GROUPM3, GROUPR1, GROUPR2, BSPL, TAISHAKU, ZEIKBN, BUMONKBN, USE, SEQ, EXT1_KS) VALUES (%d, %s%05d%s, %s%s%s, %s%s%s, %s%s%s, %s%s%s, %s%s%s, %s%s%s, %s%s%s, %s%s%s, %d, %d, %d, 1, %d, %d);\n",
        n, q, n, q, q, $1, q, q, $2, q, q, $3, q, q, $4, q, q, $3, q, q, $3, q, q, $4, q, q, bspl, q, $5, $6, (bspl == "P") ? 1 : 0, n * 10, n
      printf "INSERT INTO GEN_KROLE (USERCODE, ROLE, SCODE) VALUES (%s%s%s, %s%s%s, %s%s%s);\n", q, $1, q, q, $7, q, q, $8, q }' $charts
  awk -F'|' -v q="'" '
    /^#/ || NF < 2 { next }
    { for (i = 1; i <= NF; i++) gsub(q, q q, $i)
      c[$1]++
      printf "INSERT INTO HOJYOMST (KCODE, HCODE, HNAME) SELECT KCODE, %s%03d%s, %s%s%s FROM KAMOKUMST WHERE USERCODE = %s%s%s;\n",
        q, c[$1], q, q, $2, q, q, $1, q }' "$DATA/subs-$CHART.txt"

  # 日常の取引・期首残高
  awk -F'|' -v q="'" '
    /^#/ || NF < 9 { next }
    { n++
      printf "INSERT INTO GEN_FLOW (FLOWNO, WEIGHT, DR_ROLE, CR_ROLE, AMIN, AMAX, DR_ZEI, CR_ZEI, RATE, TEKIYOU) VALUES (%d, %d, %s%s%s, %s%s%s, %d, %d, %d, %d, %d, %s%s%s);\n",
        n, $1, q, $2, q, q, $3, q, $4, $5, $6, $7, $8, q, $9, q }' "$DATA/flows-$CHART.txt"
  awk -F'|' -v q="'" '
    /^#/ || NF < 8 { next }
    { n++
      printf "INSERT INTO GEN_RULE (RULENO, ROLE, KIND, CP_ROLE, PMIN, PMAX, ALT_ROLE, ALT_PCT, TEKIYOU) VALUES (%d, %s%s%s, %s%s%s, %s%s%s, %d, %d, %s%s%s, %d, %s%s%s);\n",
        n, q, $1, q, q, $2, q, q, $3, q, $4, $5, q, $6, q, $7, q, $8, q }' "$DATA/rules-$CHART.txt"
  awk -F'|' -v q="'" '
    /^#/ || NF < 2 { next }
    { printf "INSERT INTO GEN_OPEN (USERCODE, AMOUNT, BLANKPCT) VALUES (%s%s%s, %d, %d);\n", q, $1, q, $2, ($3 == "" ? 0 : $3) }' \
    "$DATA/opening-$OPENING.txt"

  [ -n "$MAINSISETU" ] || MAINSISETU=$(head -1 <<< "$SISETU" | cut -d'|' -f1)
  for p in "NLINES $NLINES" "SCALE $SCALE" "SEED $SEED" "BLANKSUB $BLANKSUB" "HISTORY $HISTORY" \
           "DELETE $DELETE" "SALARY $SALARY"; do
    set -- $p
    echo "INSERT INTO GEN_PARAM (NAME, IVAL) VALUES ('$1', $2);"
  done
  echo "INSERT INTO GEN_PARAM (NAME, SVAL) VALUES ('MAINSISETU', '$MAINSISETU');"
  if [ -n "$SUBRENAME" ]; then
    echo "UPDATE HOJYOMST SET HNAME = '$(sq "$SUBRENAME")' WHERE HCODE = '001' AND KCODE = (SELECT KCODE FROM KAMOKUMST WHERE USERCODE = '122');"
  fi
  echo "COMMIT;"
} > "$WORK/02-master.sql"
run_sql "$WORK/02-master.sql"

# ---------------------------------------------------- 大規模データ: 科目と補助科目を増やす
if [ $LARGE = 1 ]; then
  cat > "$WORK/03-large.sql" <<EOF
$(header)
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE N INTEGER;
DECLARE REC INTEGER;
DECLARE I INTEGER;
DECLARE K INTEGER;
DECLARE UC VARCHAR(10);
DECLARE NM VARCHAR(40);
DECLARE G VARCHAR(4);
DECLARE T INTEGER;
DECLARE Z INTEGER;
DECLARE ROLE VARCHAR(12);
DECLARE KCODE VARCHAR(10);
DECLARE NSUB INTEGER;
BEGIN
  /* 科目を 449 (諸口・不明勘定を除く) まで増やす */
  SELECT COUNT(*) FROM KAMOKUMST WHERE GROUPM1 <> '9900' INTO :N;
  SELECT MAX(REC) FROM KAMOKUMST INTO :REC;
  I = 0;
  WHILE (N < 449) DO
  BEGIN
    I = I + 1;
    K = MOD(I, 10);
    IF (K < 4) THEN BEGIN NM = '販売管理費' || LPAD(I, 3, '0'); G = '6179'; T = 1; Z = 2; ROLE = 'EXP'; END
    ELSE IF (K < 6) THEN BEGIN NM = '売上高（店舗' || LPAD(I, 3, '0') || '）'; G = '4150'; T = 3; Z = 1; ROLE = 'SALES'; END
    ELSE IF (K = 6) THEN BEGIN NM = '普通預金（口座' || LPAD(I, 3, '0') || '）'; G = '1045'; T = 1; Z = 0; ROLE = 'BANK'; END
    ELSE IF (K = 7) THEN BEGIN NM = '売掛金（事業所' || LPAD(I, 3, '0') || '）'; G = '1135'; T = 1; Z = 0; ROLE = 'AR'; END
    ELSE IF (K = 8) THEN BEGIN NM = '買掛金（事業所' || LPAD(I, 3, '0') || '）'; G = '1925'; T = 3; Z = 0; ROLE = 'AP'; END
    ELSE BEGIN NM = '仕入高（部門' || LPAD(I, 3, '0') || '）'; G = '4825'; T = 1; Z = 2; ROLE = 'PURCH'; END
    REC = REC + 1;
    N = N + 1;
    UC = G || LPAD(I, 3, '0');
    INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, GROUPM3, GROUPR1, GROUPR2, BSPL,
                           TAISHAKU, ZEIKBN, BUMONKBN, USE, SEQ, EXT1_KS)
    VALUES (:REC, LPAD(:REC, 5, '0'), :UC, :NM, :G, :G, :G, :G, :G, IIF(:G < '4000', 'B', 'P'),
            :T, :Z, IIF(:G < '4000', 0, 1), 1, :REC * 10, :REC);
    INSERT INTO GEN_KROLE (USERCODE, ROLE, SCODE) VALUES (:UC, :ROLE, '');
  END
  /* 補助科目を 1 科目 16〜24 にする (残高の振替だけに使う科目を除く) */
  FOR SELECT K.KCODE, K.REC, (SELECT COUNT(*) FROM HOJYOMST H WHERE H.KCODE = K.KCODE)
        FROM KAMOKUMST K LEFT JOIN GEN_KROLE R ON R.USERCODE = K.USERCODE
       WHERE K.GROUPM1 <> '9900' AND COALESCE(R.ROLE, '') NOT IN ('RETAINED', 'BEGINV', 'ENDINV', 'ACCDEP', 'ALLOW')
        INTO :KCODE, :REC, :NSUB
  DO
  BEGIN
    K = 16 + MOD(REC * 7, 9);
    WHILE (NSUB < K) DO
    BEGIN
      NSUB = NSUB + 1;
      INSERT INTO HOJYOMST (KCODE, HCODE, HNAME) VALUES (:KCODE, LPAD(:NSUB, 3, '0'), '取引先' || LPAD(:NSUB, 3, '0'));
    END
  END
END^
SET TERM ; ^
COMMIT;
EOF
  run_sql "$WORK/03-large.sql"
fi

# ------------------------------------------------ 並び順・特定科目・期首残高・仕訳
{
  header
  cat <<'EOF'
/* 表示順: 集計区分コード、科目コードの順 (諸口・不明勘定は最後) */
MERGE INTO KAMOKUMST K
USING (SELECT KCODE, ROW_NUMBER() OVER (ORDER BY IIF(GROUPM1 = '9900', 1, 0), GROUPM2, USERCODE) AS N FROM KAMOKUMST) X
   ON K.KCODE = X.KCODE
 WHEN MATCHED THEN UPDATE SET K.SEQ = X.N * 10;
UPDATE KAMOKUMST K SET K.HOJYO = IIF(EXISTS (SELECT 1 FROM HOJYOMST H WHERE H.KCODE = K.KCODE), 1, 0);

/* 特定科目 */
INSERT INTO ACCDEF2 (REC, KNAME, KCODE)
SELECT ROW_NUMBER() OVER (ORDER BY N.SEQNO), N.KNAME, K.KCODE
  FROM (SELECT 1 AS SEQNO, '現金' AS KNAME FROM RDB$DATABASE
        UNION ALL SELECT 2, '仮払消費税' FROM RDB$DATABASE
        UNION ALL SELECT 3, '仮受消費税' FROM RDB$DATABASE
        UNION ALL SELECT 4, '繰越利益剰余金' FROM RDB$DATABASE
        UNION ALL SELECT 5, '諸口' FROM RDB$DATABASE
        UNION ALL SELECT 6, '受取手形' FROM RDB$DATABASE
        UNION ALL SELECT 7, '割引手形' FROM RDB$DATABASE
        UNION ALL SELECT 8, '裏書手形' FROM RDB$DATABASE
        UNION ALL SELECT 9, '事業主貸' FROM RDB$DATABASE
        UNION ALL SELECT 10, '事業主借' FROM RDB$DATABASE
        UNION ALL SELECT 11, '元入金' FROM RDB$DATABASE
        UNION ALL SELECT 12, '給料' FROM RDB$DATABASE
        UNION ALL SELECT 13, '賞与' FROM RDB$DATABASE
        UNION ALL SELECT 14, '賞与引当金繰入額' FROM RDB$DATABASE
        UNION ALL SELECT 15, '退職給付費用' FROM RDB$DATABASE
        UNION ALL SELECT 16, '前期繰越利益' FROM RDB$DATABASE
        UNION ALL SELECT 17, '不明勘定' FROM RDB$DATABASE) N
  JOIN KAMOKUMST K ON K.KNAME = N.KNAME;
UPDATE ACCDEF1 SET FUMEI_KCODE = COALESCE((SELECT KCODE FROM ACCDEF2 WHERE KNAME = '不明勘定'), '') WHERE REC = 1;
COMMIT;
EOF
  cat "$HERE/gen-journal.sql"
  echo "EXECUTE PROCEDURE GEN_OPENING;"
  echo "COMMIT;"
  if [ $BULK = 1 ]; then
    # 大量入力: 月別集計は入力後にまとめて作る
    echo "ALTER TRIGGER SIWAKE_AI INACTIVE;"
    echo "ALTER TRIGGER SIWAKE_AU INACTIVE;"
    echo "COMMIT;"
  fi
  echo "EXECUTE PROCEDURE GEN_JOURNAL;"
  echo "COMMIT;"
  if [ $BULK = 1 ]; then
    echo "ALTER TRIGGER SIWAKE_AI ACTIVE;"
    echo "ALTER TRIGGER SIWAKE_AU ACTIVE;"
    echo "COMMIT;"
    echo "EXECUTE PROCEDURE SP_SWKSUM_REBUILD;"
    echo "COMMIT;"
  fi
  cat <<'EOF'
DROP PROCEDURE GEN_JOURNAL;
DROP PROCEDURE GEN_BALANCE;
DROP PROCEDURE GEN_SETTLE;
DROP PROCEDURE GEN_LINE2;
DROP PROCEDURE GEN_TRACK;
DROP PROCEDURE GEN_DEPT;
DROP PROCEDURE GEN_PICK;
DROP PROCEDURE GEN_LINE;
DROP PROCEDURE GEN_OPENING;
DROP TABLE GEN_OPEN;
DROP TABLE GEN_BAL;
DROP TABLE GEN_RULE;
DROP TABLE GEN_BUMON;
DROP TABLE GEN_SISETU;
DROP TABLE GEN_FLOW;
DROP TABLE GEN_POOL;
DROP TABLE GEN_KROLE;
DROP TABLE GEN_PARAM;
COMMIT;
EOF
} > "$WORK/04-journal.sql"
run_sql "$WORK/04-journal.sql"

gfix_run -user "$DBUSER" -write sync "$FDB"
gfix_run -user "$DBUSER" -sweep "$FDB"
echo "make-company: $PROFILE -> $FDB"
