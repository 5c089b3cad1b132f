#!/usr/bin/env bash
# Checks a system database (qxaccdef.fdb) as the demo-books generator made it:
#
#   selftest.sh QXACCDEF.FDB "code|name|kana|joblevel|office|mynumber|password"...
#
# 1. the SHA-256 function against published digests and against sha256sum;
# 2. the stored password hashes: SHA-256 of salt + password, a salt of its own
#    per operator, no password anywhere in the database file;
# 3. the logon procedure, case by case;
# 4. every statement of the link program on the system database
#    (qxaccdef-queries.sql), as the database user MARDEL.
# 3 and 4 run on a copy, so the database itself is left as it was.
set -euo pipefail
# Texts are handled as Shift_JIS bytes; a multibyte locale would let the
# shell join a Shift_JIS lead byte with the line end that follows it.
export LC_ALL=C

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../lib/fbutil.sh
source "$HERE/../lib/fbutil.sh"

DB=${1:?usage: selftest.sh QXACCDEF.FDB OPERATOR...}
shift
OPERATORS=("$@")
[ ${#OPERATORS[@]} -ge 2 ] || { echo "selftest: give at least two operators" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/qxaccdef-test.XXXXXX")
trap 'rm -rf -- "$WORK"' EXIT

FAILED=0
fail() {
    echo "selftest: FAIL: $*" >&2
    FAILED=$((FAILED + 1))
}

# ---------------------------------------------------------------------------
# 1. SHA-256
# ---------------------------------------------------------------------------

# Published digests (FIPS 180-4 examples): message|digest.
SHA256_VECTORS=(
    "|e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"
    "abc|ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"
    "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq|248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"
)
# Messages checked against sha256sum: lengths around the padding boundaries
# (55/56 bytes need one/two blocks, 64 a full block), a long message and
# Shift_JIS text, whose bytes are hashed as they are.
a_times() { printf "%${1}s" "" | tr ' ' 'a'; }
SHA256_MESSAGES=(
    "$(a_times 55)"
    "$(a_times 56)"
    "$(a_times 63)"
    "$(a_times 64)"
    "$(a_times 65)"
    "$(a_times 119)"
    "$(a_times 120)"
    "$(a_times 1000)"
    "0123456789 The quick brown fox jumps over the lazy dog"
    "$(fb_sjis '株式会社ノーヴェル　財務パスワード１２３')"
    "it's quoted"
)

sha256_in_db() {
    fb_value "$DB" "SELECT FN_SHA256($(fb_quote "$1")) AS V FROM RDB\$DATABASE;"
}

for v in "${SHA256_VECTORS[@]}"; do
    msg=${v%%|*}
    want=${v#*|}
    got=$(sha256_in_db "$msg")
    [ "$got" = "$want" ] || fail "FN_SHA256('$msg') = '$got', want $want"
done
for msg in "${SHA256_MESSAGES[@]}"; do
    want=$(printf '%s' "$msg" | sha256sum | cut -d' ' -f1)
    got=$(sha256_in_db "$msg")
    [ "$got" = "$want" ] || fail "FN_SHA256 of a ${#msg}-byte message = '$got', want $want"
done

# ---------------------------------------------------------------------------
# 2. Stored password hashes
# ---------------------------------------------------------------------------

declare -A SALT_SEEN=()
for op in "${OPERATORS[@]}"; do
    IFS='|' read -r code _ _ _ _ _ password <<<"$op"
    row=$(fb_value "$DB" "SELECT PASSSALT || ':' || PASSHASH AS V FROM OPERATOR WHERE GROUPID = 10000 AND OPCODE = $code;")
    salt=${row%%:*}
    hash=${row#*:}
    if ! [[ $salt =~ ^[0-9a-f-]{36}$ ]]; then
        fail "operator $code: salt '$salt' is not a random 36-character value"
    fi
    [ -z "${SALT_SEEN[$salt]:-}" ] || fail "operator $code shares its salt with another operator"
    SALT_SEEN[$salt]=1
    want=$(printf '%s%s' "$salt" "$(fb_sjis "$password")" | sha256sum | cut -d' ' -f1)
    [ "$hash" = "$want" ] || fail "operator $code: stored hash is not SHA-256(salt + password)"
    if LC_ALL=C grep -aqF -- "$(fb_sjis "$password")" "$DB"; then
        fail "operator $code: the password appears in clear in $DB"
    fi
done

# ---------------------------------------------------------------------------
# 3. Logon procedure
# ---------------------------------------------------------------------------

IFS='|' read -r ADMIN_CODE _ _ ADMIN_LEVEL _ _ ADMIN_PW <<<"${OPERATORS[0]}"
IFS='|' read -r USER_CODE _ _ USER_LEVEL _ _ USER_PW <<<"${OPERATORS[1]}"
UPPER_PW=$(printf '%s' "$ADMIN_PW" | tr '[:lower:]' '[:upper:]')

# In order, in one transaction: computer, group, code, password -> NUM,
# LOGINCODE, JOBLEVEL.
LOGON_CASES=(
    "PC-A|10000|$ADMIN_CODE|$ADMIN_PW|0|$ADMIN_CODE|$ADMIN_LEVEL"   # first logon
    "PC-A|10000|$ADMIN_CODE|$ADMIN_PW|1|$ADMIN_CODE|$ADMIN_LEVEL"   # same computer again: the old record is replaced
    "pc-a|10000|$ADMIN_CODE|$ADMIN_PW|1|$ADMIN_CODE|$ADMIN_LEVEL"   # computer names compare without case
    "PC-B|10000|$ADMIN_CODE|$ADMIN_PW|-3|0|0"                       # logged on elsewhere
    "PC-B|10000|$ADMIN_CODE|wrong|-1|0|0"                           # wrong password beats logged-on
    "PC-B|10000|$USER_CODE|$USER_PW|0|$USER_CODE|$USER_LEVEL"       # second operator
    "PC-C|10000|$USER_CODE|$USER_PW|-3|0|0"
    "PC-C|10000|$USER_CODE|${USER_PW} |-1|0|0"                      # trailing blank counts
    "PC-C|10000|$ADMIN_CODE|$UPPER_PW|-1|0|0"                       # case counts
    "PC-C|10000|$ADMIN_CODE||-1|0|0"                                # empty password
    "PC-C|10000|99|$ADMIN_PW|-1|0|0"                                # unknown operator
    "PC-C|20000|$ADMIN_CODE|$ADMIN_PW|-1|0|0"                       # operator of another group
    "PC-C|10000|$((10000 * 10000 + ADMIN_CODE))|$ADMIN_PW|-1|0|0"   # the full operator code is not a logon code
)

cp -- "$DB" "$WORK/logon.fdb"
{
    echo "SET NAMES SJIS_0208;"
    echo "SET LIST ON;"
    for c in "${LOGON_CASES[@]}"; do
        IFS='|' read -r pc grp code pw _ <<<"$c"
        printf "SELECT NUM, LOGINCODE, JOBLEVEL FROM LOGONUSERTEST(%s, %d, %d, 2, %s);\n" \
            "$(fb_quote "$pc")" "$grp" "$code" "$(fb_quote "$(fb_sjis "$pw")")"
    done
    echo "SELECT COUNT(*) AS LOGGEDON FROM LOGONUSERLIST WHERE OPCODE = $((10000 * 10000 + ADMIN_CODE));"
    echo "DELETE FROM LOGONUSERLIST WHERE OPCODE = $((10000 * 10000 + ADMIN_CODE));"
    printf "SELECT NUM, LOGINCODE, JOBLEVEL FROM LOGONUSERTEST('PC-B', 10000, %d, 2, %s);\n" \
        "$ADMIN_CODE" "$(fb_quote "$(fb_sjis "$ADMIN_PW")")"
} >"$WORK/logon.sql"
mapfile -t GOT < <(FB_USER=MARDEL fb_fields "$WORK/logon.fdb" <"$WORK/logon.sql" |
    LC_ALL=C awk -F'\t' '$1 == "NUM" { n = $2 } $1 == "LOGINCODE" { l = $2 } $1 == "JOBLEVEL" { print n "|" l "|" $2 }
                         $1 == "LOGGEDON" { print "loggedon|" $2 }')
i=0
for c in "${LOGON_CASES[@]}"; do
    IFS='|' read -r pc grp code pw num login level <<<"$c"
    want="$num|$login|$level"
    [ "${GOT[$i]:-}" = "$want" ] || fail "LOGONUSERTEST($pc, $grp, $code, '$pw') = '${GOT[$i]:-nothing}', want $want"
    i=$((i + 1))
done
[ "${GOT[$i]:-}" = "loggedon|1" ] || fail "LOGONUSERLIST should hold the administrator once, got '${GOT[$i]:-nothing}'"
i=$((i + 1))
[ "${GOT[$i]:-}" = "0|$ADMIN_CODE|$ADMIN_LEVEL" ] || fail "after the logoff the administrator logs on from PC-B: got '${GOT[$i]:-nothing}'"

# ---------------------------------------------------------------------------
# 3b. Data-list slots
# ---------------------------------------------------------------------------

# In order: place, root, count -> the slots added as "REC=PASNAME" (blank:
# none). Place 0 already has its DataListCnt slots.
SLOT_CASES=(
    "0|/books/data|120|"
    "0|/books/data/|122|121=/books/data/0121 122=/books/data/0122"
    "1|C:\\VADADOROZOR\\DATA01|3|1=C:\\VADADOROZOR\\DATA01\\0001 2=C:\\VADADOROZOR\\DATA01\\0002 3=C:\\VADADOROZOR\\DATA01\\0003"
    "1|C:\\VADADOROZOR\\DATA01\\|5|4=C:\\VADADOROZOR\\DATA01\\0004 5=C:\\VADADOROZOR\\DATA01\\0005"
    "1|C:\\VADADOROZOR\\DATA01|5|"
    "2|/srv/books/data02|1|1=/srv/books/data02/0001"
)
cp -- "$DB" "$WORK/slots.fdb"
{
    echo "SET NAMES SJIS_0208;"
    # The procedure is tried on places without slots of their own.
    echo "DELETE FROM DATALIST_EX;"
    echo "DELETE FROM DATAPLACEMAN;"
    echo "INSERT INTO DATAPLACEMAN (REC, ORDERKBN, NAME, PATH) VALUES (1, 2, 'DATA01', 'C:\\VADADOROZOR\\DATA01');"
    echo "INSERT INTO DATAPLACEMAN (REC, ORDERKBN, NAME, PATH) VALUES (2, 3, 'DATA02', '/srv/books/data02');"
    echo "SET LIST ON;"
    i=0
    for c in "${SLOT_CASES[@]}"; do
        IFS='|' read -r place root count _ <<<"$c"
        echo "SELECT 'case $i' AS CASENO FROM RDB\$DATABASE;"
        echo "SELECT REC FROM SP_DATALIST_INSERT($place, $(fb_quote "$root"), $count);"
        i=$((i + 1))
    done
    echo "SELECT 'end' AS CASENO FROM RDB\$DATABASE;"
    echo "SELECT D.REC, D.PASNAME, 0 AS PLACE FROM DATALIST D WHERE D.REC > 120 UNION ALL"
    echo "SELECT X.REC, X.PASNAME, X.DATAPLACEREC FROM DATALIST_EX X ORDER BY 3, 1;"
} >"$WORK/slots.sql"
# "case N" then the RECs added; after "end" every added row as REC, PASNAME, PLACE.
mapfile -t SLOT_OUT < <(FB_USER=MARDEL fb_fields "$WORK/slots.fdb" <"$WORK/slots.sql" |
    awk -F'\t' '$1 == "CASENO" { if ($2 == "end") fin = 1; else { c = substr($2, 6); added[c] = "" } next }
                !fin && $1 == "REC" { added[c] = added[c] " " $2; next }
                fin && $1 == "REC" { r = $2 } fin && $1 == "PASNAME" { pas = $2 }
                fin && $1 == "PLACE" { where[$2 ":" r] = pas }
                END { for (k in added) print "case " k "|" added[k]; for (k in where) print "row " k "|" where[k] }')
declare -A SLOT_GOT=()
for line in "${SLOT_OUT[@]}"; do
    SLOT_GOT[${line%%|*}]=${line#*|}
done
i=0
for c in "${SLOT_CASES[@]}"; do
    IFS='|' read -r place root count want <<<"$c"
    want_recs=""
    for pair in $want; do
        want_recs+=" ${pair%%=*}"
    done
    [ "${SLOT_GOT[case $i]-missing}" = "$want_recs" ] ||
        fail "SP_DATALIST_INSERT($place, '$root', $count) added '${SLOT_GOT[case $i]-nothing}', want '$want_recs'"
    for pair in $want; do
        rec=${pair%%=*}
        [ "${SLOT_GOT[row $place:$rec]:-}" = "${pair#*=}" ] ||
            fail "slot $rec of place $place has PASNAME '${SLOT_GOT[row $place:$rec]:-}', want '${pair#*=}'"
    done
    i=$((i + 1))
done

# ---------------------------------------------------------------------------
# 4. The program's statements
# ---------------------------------------------------------------------------

cp -- "$DB" "$WORK/queries.fdb"
# The statements start from a system database whose data places were never used.
printf 'DELETE FROM DATALIST_EX;\nDELETE FROM DATAPLACEMAN;\nCOMMIT;\n' |
    FB_USER=MARDEL fb_exec "$WORK/queries.fdb" >/dev/null || fail "cannot empty the data places of the copy"
if ! fb_sjis <"$HERE/qxaccdef-queries.sql" | FB_USER=MARDEL fb_exec "$WORK/queries.fdb" >"$WORK/queries.out" 2>&1; then
    fail "a statement of qxaccdef-queries.sql failed:"
    fb_utf8 <"$WORK/queries.out" | grep -v '^$' | tail -n 8 >&2
fi

if [ $FAILED -gt 0 ]; then
    echo "selftest: $FAILED check(s) failed" >&2
    exit 1
fi
echo "selftest: system database OK (SHA-256, password hashes, logon, program statements)"
