#!/usr/bin/env bash
# Makes the demo books: a complete data root of the accounting product with
# its settings file, the system and file-manager databases, two operators and
# the company data sets, plus a folder standing for a shared drive.
#
#   books/make-demo-books.sh [--root DIR] [--large] [--journal-lines N]
#
#   --root DIR  DIR is the common application-data folder; the data root is
#               DIR/norvel/vadadorozor. Default: $ORVANE_COMMON_APPDATA, else
#               ${XDG_DATA_HOME:-$HOME/.local/share}, as the program computes.
#   --large     also the large data set (449 accounts, 1,000,000 journal lines).
#   --journal-lines N
#               the large data set with N journal lines instead (implies
#               --large); for comparing sizes of the journal.
#
# Re-running replaces what an earlier run made. A folder that was not made by
# this script (no marker file) is never deleted: the script stops instead.
#
# Environment:
#   MAKE_COMPANY  the company-database maker (default books/company/make-company.sh)
#   FB_VERBOSE    non-empty: show the engine's messages of tolerated failures
set -euo pipefail
# Texts are handled as Shift_JIS bytes; a multibyte locale would let the
# shell join a Shift_JIS lead byte with the line end that follows it.
export LC_ALL=C

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib/fbutil.sh
source "$HERE/lib/fbutil.sh"

MARKER_NAME=.orvane-demo-books
MAKE_COMPANY=${MAKE_COMPANY:-$HERE/company/make-company.sh}
SLOT_COUNT=120                 # DataListCnt
GROUP_ID=10000                 # stand-alone group
DB_USER=MARDEL
DB_PASSWORD=tolvin

# Operators: code, name, kana, job level, office operator, personal-number
# manager, password. Code 10 is the administrator; code 20 may open only the
# data sets marked "yes" in DATASETS below.
OPERATORS=(
    "10|管理者|カンリシャ|9|0|1|Kanri10"
    "20|山田　花子|ヤマダ　ハナコ|1|0|0|Tanto20"
)
OPERATOR_RESTRICTED=20

# Company data sets made by the company-database maker: slot, profile, whether
# operator 20 may use it. Slots 8 (merged) and 9 (shared) are made below from
# copies; slot 10 is the large data set.
DATASETS=(
    "1|corp99|yes"
    "2|corp20|yes"
    "3|short|no"
    "4|medical|no"
    "5|individual|yes"
    "6|v7|no"
    "7|amp|yes"
)
LARGE_SLOT=10
MERGED_SLOT=8
SHARED_SLOT=9
# Slots after the large one: a data set left "使用中" by operator 20 (a run
# that was killed) and an old data set whose update is forbidden.
IN_USE_SLOT=11
UPDATE_LOCK_SLOT=12
# Data place 1 (client/server mode) holds a data set in its first slot; place
# 2 is named and empty.
PLACE_SLOT=1

usage() { sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; }

die() {
    echo "make-demo-books: $*" >&2
    exit 1
}

# ---------------------------------------------------------------------------
# Arguments and places
# ---------------------------------------------------------------------------

COMMON=""
LARGE=0
JOURNAL_LINES=""
while [ $# -gt 0 ]; do
    case "$1" in
        --root)
            [ $# -ge 2 ] || die "--root needs a folder"
            COMMON=$2
            shift 2
            ;;
        --root=*)
            COMMON=${1#--root=}
            shift
            ;;
        --large)
            LARGE=1
            shift
            ;;
        --journal-lines)
            [ $# -ge 2 ] || die "--journal-lines needs a number"
            JOURNAL_LINES=$2
            LARGE=1
            shift 2
            ;;
        --journal-lines=*)
            JOURNAL_LINES=${1#--journal-lines=}
            LARGE=1
            shift
            ;;
        -h | --help)
            usage
            exit 0
            ;;
        *)
            usage >&2
            exit 2
            ;;
    esac
done

if [ -n "$JOURNAL_LINES" ]; then
    [[ $JOURNAL_LINES =~ ^[1-9][0-9]{0,8}$ ]] || die "--journal-lines needs a number from 1 to 999999999: $JOURNAL_LINES"
fi

if [ -z "$COMMON" ]; then
    if [ -n "${ORVANE_COMMON_APPDATA:-}" ]; then
        COMMON=$ORVANE_COMMON_APPDATA
    else
        COMMON=${XDG_DATA_HOME:-${HOME:?HOME is not set}/.local/share}
    fi
fi
mkdir -p "$COMMON"
COMMON=$(cd "$COMMON" && pwd -P)

DATAROOT=$COMMON/norvel/vadadorozor      # dataRootFolder (HomeDir)
SYSDIR=$DATAROOT/data                    # systemFolder: LOCAL/SYSDIR
SHAREDRIVE=$COMMON/norvel/share          # stands for a shared network drive
SHAREDIR=$SHAREDRIVE/vadadorozor         # the drive's ShareDir folder
SYSDB=$SYSDIR/qxaccdef.fdb
FILEMANDB=$SYSDIR/qxfileman.fdb

command -v isql-fb >/dev/null || die "isql-fb is not installed"
command -v gfix >/dev/null || die "gfix is not installed"
command -v iconv >/dev/null || die "iconv is not installed"

# Paths go into VARCHAR(127) columns (PASNAME); a slot's child folder is the
# longest one written.
longest="$SYSDIR/0000/0000"
[ ${#longest} -le 127 ] || die "the data root is too deep for the data list (${#longest} > 127 characters): $DATAROOT"
longest="$SHAREDIR/sv0000"
[ ${#longest} -le 127 ] || die "the shared folder is too deep for the data list: $SHAREDIR"

# The link program's own settings in the data root. Started before there
# were books, it writes this file and nothing else; the file is no books and
# is kept when they are made.
PROGRAM_SETTINGS=ini/Orvane.ini

# Whether dir holds the program's settings and nothing else.
only_program_settings() {
    local entry
    [ -f "$1/$PROGRAM_SETTINGS" ] || return 1
    while IFS= read -r entry; do
        case "$entry" in
            ./ini | "./$PROGRAM_SETTINGS") ;;
            *) return 1 ;;
        esac
    done < <(cd -- "$1" && find . -mindepth 1)
}

# A folder may be replaced when it is missing, empty, made by an earlier run
# (it holds the marker file) or holding the program's settings alone;
# anything else stops the script.
check_replaceable() {
    local dir=$1
    [ -n "$dir" ] && [ "$dir" != "/" ] || die "refusing to replace '$dir'"
    if [ -e "$dir" ] && [ ! -d "$dir" ]; then
        die "$dir exists and is not a folder; not touching it"
    fi
    [ -d "$dir" ] || return 0
    [ -f "$dir/$MARKER_NAME" ] || [ -z "$(ls -A -- "$dir")" ] || only_program_settings "$dir" ||
        die "$dir holds data that this script did not make (no $MARKER_NAME); move it away first"
}

clear_made_folder() {
    [ -d "$1" ] || return 0
    check_replaceable "$1"
    rm -rf -- "$1"
}

mark_folder() {
    printf 'Demo books made by make-demo-books.sh on %s.\nRe-running the script deletes this folder.\n' \
        "$(date '+%Y-%m-%d %H:%M:%S')" >"$1/$MARKER_NAME"
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/demo-books.XXXXXX")
cleanup() {
    # company makers still running when the script stops early
    local pid
    for pid in $(jobs -p); do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf -- "$WORK"
}
trap cleanup EXIT

START_SECONDS=$SECONDS
echo "make-demo-books: data root $DATAROOT"

check_replaceable "$DATAROOT"
check_replaceable "$SHAREDRIVE"
# The program's settings outlive the books it last read; they are the
# operator's.
if [ -f "$DATAROOT/$PROGRAM_SETTINGS" ]; then
    cp -p -- "$DATAROOT/$PROGRAM_SETTINGS" "$WORK/program-settings"
fi
clear_made_folder "$DATAROOT"
clear_made_folder "$SHAREDRIVE"

mkdir -p "$DATAROOT"
mark_folder "$DATAROOT"
mkdir -p "$DATAROOT/ini" "$DATAROOT/log" "$DATAROOT/temp" "$SYSDIR" "${SYSDIR}01" "${SYSDIR}02"
if [ -f "$WORK/program-settings" ]; then
    cp -p -- "$WORK/program-settings" "$DATAROOT/$PROGRAM_SETTINGS"
fi
mkdir -p "$SHAREDIR"
mark_folder "$SHAREDRIVE"

# ---------------------------------------------------------------------------
# Text files: settings file and registry stand-in (Shift_JIS, CR LF)
# ---------------------------------------------------------------------------

# crlf < text: LF line ends -> CR LF.
crlf() { LC_ALL=C sed 's/\r$//; s/$/\r/'; }

# The settings file is Shift_JIS, but SYSDIR is a path: the file system's
# name (UTF-8), which the program opens as it stands.
{
    cat <<EOF
[APPLICATION]
TOP=0
LEFT=0
WIDTH=1024
HEIGHT=738
CONNECT=0
[LOCAL]
HOSTNAME=
GOGLOBAL=NO
GROUP=NO
SYSDIR=@SYSDIR@
USER=$DB_USER
PASSWORD=$DB_PASSWORD
[SERVER]
HOSTNAME=
GOGLOBAL=NO
GROUP=NO
SYSDIR=
USER=$DB_USER
PASSWORD=$DB_PASSWORD
EOF
} | fb_sjis | SYSDIR=$SYSDIR awk '{ while ((i = index($0, "@SYSDIR@")) > 0) $0 = substr($0, 1, i - 1) ENVIRON["SYSDIR"] substr($0, i + 8); print }' |
    crlf >"$DATAROOT/qxzaimu.ini"

# The registry stand-in may hold other keys (written by other tools); only the
# product's own section is replaced.
REGISTRY=$COMMON/registry.ini
REGSECTION='SOFTWARE\NORVEL\VADADOROZOR08'
{
    if [ -f "$REGISTRY" ]; then
        LC_ALL=C awk -v sect="[$REGSECTION]" '
            { line = $0; sub(/\r$/, "", line) }
            line ~ /^\[/ { skip = (toupper(line) == toupper(sect)) }
            !skip { print line }' "$REGISTRY"
    fi
    printf '[%s]\n' "$REGSECTION"
    printf 'Product=%s\n' "$(fb_sjis 'Calvex財務')"
    printf 'Version=8.0.0\n'
} | crlf >"$WORK/registry.ini"
mv "$WORK/registry.ini" "$REGISTRY"

# ---------------------------------------------------------------------------
# Company databases, made in the background while the system database is built
# ---------------------------------------------------------------------------

have_company_maker=1
if [ ! -f "$MAKE_COMPANY" ]; then
    have_company_maker=0
    echo "make-demo-books: $MAKE_COMPANY not found; company data sets are skipped" >&2
fi

declare -A JOB_OF=()       # profile -> pid
declare -A FDB_OF=()       # profile -> database path
# start_company PROFILE FDB [VAR=VALUE...]: the extra settings go to the
# maker's environment.
start_company() {
    local profile=$1 fdb=$2
    shift 2
    mkdir -p "$(dirname "$fdb")"
    FDB_OF[$profile]=$fdb
    env "$@" bash "$MAKE_COMPANY" "$fdb" "$profile" >"$WORK/company-$profile.log" 2>&1 &
    JOB_OF[$profile]=$!
}

wait_company() {
    local profile=$1
    if ! wait "${JOB_OF[$profile]}"; then
        echo "make-demo-books: the company data set '$profile' failed:" >&2
        tail -n 30 "$WORK/company-$profile.log" >&2
        exit 1
    fi
    [ -f "${FDB_OF[$profile]}" ] || die "the company maker made no database for '$profile'"
}

slot_folder() { printf '%s/%04d' "$SYSDIR" "$1"; }

if [ $have_company_maker = 1 ]; then
    for entry in "${DATASETS[@]}"; do
        IFS='|' read -r slot profile _ <<<"$entry"
        start_company "$profile" "$(slot_folder "$slot")/qxacc.fdb"
    done
    if [ $LARGE = 1 ]; then
        start_company large "$(slot_folder $LARGE_SLOT)/qxacc.fdb" ${JOURNAL_LINES:+JOURNAL_LINES=$JOURNAL_LINES}
    fi
fi

# ---------------------------------------------------------------------------
# System database
# ---------------------------------------------------------------------------

fb_create "$SYSDB"
fb_run_utf8 "$SYSDB" \
    "$HERE/system/qxaccdef-hash.sql" \
    "$HERE/system/qxaccdef-exceptions.sql" \
    "$HERE/system/qxaccdef-tables.sql" \
    "$HERE/system/qxaccdef-procedures.sql" \
    "$HERE/system/qxaccdef-grants.sql" \
    "$HERE/system/qxaccdef-seed.sql"
# The server-side file procedures only where their UDR library is installed
# (books/udr/install.sh): declaring them makes the engine load it.
UDR_LIBRARY=${UDR_LIBRARY:-/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins/udr/liborvane_rendo_fileops.so}
if [ -f "$UDR_LIBRARY" ]; then
    fb_run_utf8 "$SYSDB" "$HERE/system/qxaccdef-udr.sql"
fi

{
    echo "SET NAMES SJIS_0208;"
    for op in "${OPERATORS[@]}"; do
        IFS='|' read -r code name kana level office mynumber password <<<"$op"
        printf "INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, OPKANA, JOBLEVEL, JIMUSHO, MYNUMBER_ADM) VALUES (%d, %d, %s, %s, %d, %d, %d);\n" \
            $GROUP_ID "$code" "$(fb_quote "$name")" "$(fb_quote "$kana")" "$level" "$office" "$mynumber"
        printf "EXECUTE PROCEDURE SP_OPERATOR_PASSWORD(%d, %d, %s);\n" $GROUP_ID "$code" "$(fb_quote "$password")"
    done
    # The office (record 10): NAME=, JYUSHO= and TEL= lines.
    printf "INSERT INTO SYSTEMINI (REC, RESERVE1, RESERVE2, RESERVE3, RESERVE4, RESERVE5, SSTR) VALUES (10, 1, 1, 1, 0, 0, %s);\n" \
        "'NAME=税理士法人ノーヴェル会計' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'JYUSHO=東京都港区芝浦三丁目４番５号' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'TEL=03-5555-0180'"
    # The fixed slots of the data list.
    printf "SELECT COUNT(*) FROM SP_DATALIST_INSERT(0, %s, %d);\n" "$(fb_quote "$SYSDIR")" $SLOT_COUNT
    # The data places as the program makes them at its first use (place 0 the
    # system folder, place n its folder with n in two digits appended), with
    # places 1 and 2 named and given their slots. Place 0 is named as for a
    # long system folder: a name that is a path would outgrow its 40 bytes
    # when a copy of the books is moved to a deeper folder.
    place0='標準の場所'
    for ((n = 0; n < 100; n++)); do
        name=""
        path=$SYSDIR
        [ $n = 0 ] && name=$place0
        [ $n = 0 ] || path=$(printf '%s%02d' "$SYSDIR" $n)
        [ $n = 1 ] && name='北浜事務所'
        [ $n = 2 ] && name='保管用'
        printf "INSERT INTO DATAPLACEMAN (REC, ORDERKBN, NAME, PATH) VALUES (%d, %d, %s, %s);\n" \
            $n $((n + 1)) "$(fb_quote "$name")" "$(fb_quote "$path")"
    done
    for n in 1 2; do
        printf "SELECT COUNT(*) FROM SP_DATALIST_INSERT(%d, %s, %d);\n" $n "$(fb_quote "$(printf '%s%02d' "$SYSDIR" $n)")" $SLOT_COUNT
    done
    echo "COMMIT;"
} | fb_sjis >"$WORK/system-rows.sql"
fb_exec "$SYSDB" <"$WORK/system-rows.sql" >/dev/null

# ---------------------------------------------------------------------------
# File-manager database
# ---------------------------------------------------------------------------

fb_create "$FILEMANDB"
fb_run_utf8 "$FILEMANDB" "$HERE/system/qxfileman.sql"

# ---------------------------------------------------------------------------
# Company facts, data-information files and data-list rows
# ---------------------------------------------------------------------------

# The facts of a company database that the data list and the data-information
# file carry, read into the associative array F (Shift_JIS values).
declare -A F=()
read_company_facts() {
    local fdb=$1 k v
    F=()
    while IFS=$'\t' read -r k v; do
        F[$k]=$v
    done < <(fb_sjis <<'EOF' | fb_fields "$fdb"
SET NAMES SJIS_0208;
SELECT ENTTEXT, SHOUGOU, SKANA, SCODE1, DATATYPE, CODETYPE, NENDO, TANTOU, SITEN, BUMON, DATALOCK,
       LPAD(EXTRACT(YEAR FROM KISHU), 4, '0') || '/' || LPAD(EXTRACT(MONTH FROM KISHU), 2, '0') || '/' ||
       LPAD(EXTRACT(DAY FROM KISHU), 2, '0') AS KISHU_T,
       LPAD(EXTRACT(YEAR FROM KIMATU), 4, '0') || '/' || LPAD(EXTRACT(MONTH FROM KIMATU), 2, '0') || '/' ||
       LPAD(EXTRACT(DAY FROM KIMATU), 2, '0') AS KIMATU_T,
       CHAR_LENGTH(TRIM(SHOUGOU)) AS SHOUGOU_LEN, CHAR_LENGTH(TRIM(ENTTEXT)) AS ENTTEXT_LEN
  FROM ACCDEF1 WHERE REC = 1;
SELECT FIRST 1 MAJOR, MINOR1, MINOR2 FROM ACCVERSION WHERE REC = 1 ORDER BY MAJOR, MINOR1, MINOR2;
SELECT COUNT(SCODE) AS SITENCNT FROM SISETUMST WHERE SCODE <> '';
SELECT COUNT(BCODE) AS BUMONCNT FROM BUMONMST WHERE BCODE <> '';
SELECT COALESCE(SUM(SIWAKECOUNT), 0) AS SIWAKE FROM SISETUMST;
SELECT COUNT(REC) AS UPDELSIWAKE FROM SIWAKE WHERE DELFLG IN (1, 2) AND TAISHAKU = 1;
SELECT ATEXT AS GASSANKBN FROM ACCREG WHERE AGROUP = '基本設定' AND ACODE = '合算データ区分';
SELECT ATEXT AS USEMYNUMBER FROM ACCREG WHERE AGROUP = '基本設定' AND ACODE = '＃USE';
EOF
)
    [ -n "${F[KISHU_T]:-}" ] || die "cannot read the company information (ACCDEF1) of $fdb"
    [ -n "${F[MAJOR]:-}" ] || die "cannot read the data version (ACCVERSION) of $fdb"
    local n
    for n in DATATYPE CODETYPE NENDO TANTOU SITEN BUMON DATALOCK MAJOR MINOR1 MINOR2 SITENCNT BUMONCNT \
        SIWAKE UPDELSIWAKE GASSANKBN USEMYNUMBER SHOUGOU_LEN ENTTEXT_LEN; do
        [[ ${F[$n]:-} =~ ^-?[0-9]+$ ]] || F[$n]=0
    done
    [ "${F[SITEN]}" -gt 0 ] || F[SITENCNT]=0
    [ "${F[BUMON]}" -gt 0 ] || F[BUMONCNT]=0
    F[TOTALSIWAKE]=$((F[SIWAKE] + F[UPDELSIWAKE]))
    # The name shown in the list: the stored list name, else the trade name.
    if [ "${F[ENTTEXT_LEN]}" -gt 0 ]; then
        F[LISTNAME]=${F[ENTTEXT]}
        F[LISTNAME_LEN]=${F[ENTTEXT_LEN]}
    else
        F[LISTNAME]=${F[SHOUGOU]}
        F[LISTNAME_LEN]=${F[SHOUGOU_LEN]}
    fi
    # Product-version name of the data version: Calvex財務 4.x is 12版, and so on.
    if [ "${F[MAJOR]}" -ge 4 ]; then
        F[VERNAME]=$(fb_sjis "$((F[MAJOR] + 8))版")
    else
        F[VERNAME]="${F[MAJOR]}.${F[MINOR1]}"
    fi
    if [ "${F[SHOUGOU_LEN]}" -gt 20 ] || [ "${F[LISTNAME_LEN]}" -gt 20 ]; then
        echo "make-demo-books: warning: the name of $fdb is longer than the data list's 20 characters; cut there" >&2
    fi
}

# write_info_ini FOLDER STATUS SHARE_STATUS [OPCODE OPERATOR]: the
# data-information file beside the user database, from F. The operator (full
# code and UTF-8 name) is written as the program writes it for a state other
# than free.
write_info_ini() {
    local folder=$1 status=$2 share=$3 opcode=${4:-} opname=${5:-}
    {
        printf '[DATASTS]\n'
        printf 'STATUS=%d\n' "$status"
        if [ -n "$opcode" ]; then
            printf 'OPCODE=%d\n' "$opcode"
            printf 'OPERATOR=%s\n' "$(fb_sjis "$opname")"
        fi
        printf 'SHARE_STATUS=%d\n' "$share"
        printf 'UPDATE_LOCK=%d\n' "${F[DATALOCK]}"
        printf '[DATAINFO]\n'
        printf 'DATALISTNAME=%s\n' "${F[ENTTEXT]}"
        printf 'CODE=%s\n' "${F[SCODE1]}"
        printf 'DATAKBN=%d\n' "${F[DATATYPE]}"
        printf 'CODEKBN=%d\n' "${F[CODETYPE]}"
        printf 'SHOUGOU=%s\n' "${F[SHOUGOU]}"
        printf 'KANA=%s\n' "${F[SKANA]}"
        printf 'NENDO=%d\n' "${F[NENDO]}"
        printf 'KISHU=%s\n' "${F[KISHU_T]}"
        printf 'KIMATU=%s\n' "${F[KIMATU_T]}"
        printf 'TANTO=%d\n' "${F[TANTOU]}"
        printf 'SITEN=%d\n' "${F[SITEN]}"
        printf 'SITENCNT=%d\n' "${F[SITENCNT]}"
        printf 'BUMON=%d\n' "${F[BUMON]}"
        printf 'BUMONCNT=%d\n' "${F[BUMONCNT]}"
        printf 'SIWAKE=%d\n' "${F[SIWAKE]}"
        printf 'TOTALSIWAKE=%d\n' "${F[TOTALSIWAKE]}"
        printf 'VERSION1=%d.%d.%d\n' "${F[MAJOR]}" "${F[MINOR1]}" "${F[MINOR2]}"
        printf 'VERSION2=%s\n' "${F[VERNAME]}"
        printf 'GASSANKBN=%d\n' "${F[GASSANKBN]}"
        printf 'USEMYNUMBER=%d\n' "${F[USEMYNUMBER]}"
    } | crlf >"$folder/qxacc.ini"
}

# The SET list of a data-list row from F (names cut to the list's width).
datalist_values() {
    local name shougou
    name=$(fb_quote "${F[LISTNAME]}")
    shougou=$(fb_quote "${F[SHOUGOU]}")
    printf "ENTTEXT=SUBSTRING(%s FROM 1 FOR 20), SHOUGOU=SUBSTRING(%s FROM 1 FOR 20), " "$name" "$shougou"
    printf "DATATYPE=%d, CODETYPE=%d, NENDO=%d, " "${F[DATATYPE]}" "${F[CODETYPE]}" "${F[NENDO]}"
    printf "KISHU='%s', KIMATU='%s', DATALOCK=0, TANTOU=%d, " "${F[KISHU_T]//\//-}" "${F[KIMATU_T]//\//-}" "${F[TANTOU]}"
    printf "VER_MAJOR=%d, VER_MINOR1=%d, VER_MINOR2=%d, VER_TEXT=%s, " \
        "${F[MAJOR]}" "${F[MINOR1]}" "${F[MINOR2]}" "$(fb_quote "${F[VERNAME]}")"
    printf "UPDATE_LOCK=%d, DATACODE=%s, DATA_STATUS=0" "${F[DATALOCK]}" "$(fb_quote "${F[SCODE1]}")"
}

REGISTER_SQL=$WORK/register.sql
echo "SET NAMES SJIS_0208;" >"$REGISTER_SQL"

# register_slot SLOT GASSAN NETDRIVE PASNAME: the data-list row of a slot from F.
register_slot() {
    local slot=$1 gassan=$2 netdrive=$3 pasname=$4
    printf "UPDATE DATALIST SET %s, GASSAN=%d, NETDRIVE=%d, KYOYULOCK=0, PASNAME=%s WHERE REC=%d;\n" \
        "$(datalist_values)" "$gassan" "$netdrive" "$(fb_quote "$(fb_sjis "$pasname")")" "$slot" >>"$REGISTER_SQL"
}

# register_place_slot PLACE SLOT PASNAME: a data set in a data place's list.
register_place_slot() {
    local place=$1 slot=$2 pasname=$3
    printf "UPDATE DATALIST_EX SET %s, GASSAN=%d, NETDRIVE=0, KYOYULOCK=0, PASNAME=%s WHERE DATAPLACEREC=%d AND REC=%d;\n" \
        "$(datalist_values)" "${F[GASSANKBN]}" "$(fb_quote "$(fb_sjis "$pasname")")" "$place" "$slot" >>"$REGISTER_SQL"
}

# register_child SLOT ROWNO FOLDER: a member of a merged data set, from F.
register_child() {
    local slot=$1 rowno=$2 folder=$3
    printf "INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME, NETDRIVE, KYOYULOCK, GASSAN) VALUES (%d, %d, %d, %s, 0, 0, 10);\n" \
        "$slot" "$rowno" $GROUP_ID "$(fb_quote "$(fb_sjis "$folder")")" >>"$REGISTER_SQL"
    printf "UPDATE CHILD_DATALIST SET %s WHERE REC=%d AND ROWNO=%d;\n" "$(datalist_values)" "$slot" "$rowno" >>"$REGISTER_SQL"
}

# register_server_area REC PASNAME [named]: a row of the shared drive's list;
# with "named" from F, else an empty area ("空き領域").
register_server_area() {
    local rec=$1 pasname=$2 named=${3:-}
    local drive=${pasname:0:1}
    printf "INSERT INTO SERVERDATALIST (GROUPID, DRIVELETTER, REC, PASNAME, ENTTEXT) VALUES (%d, %s, %d, %s, %s);\n" \
        $GROUP_ID "$(fb_quote "$drive")" "$rec" "$(fb_quote "$(fb_sjis "$pasname")")" "$(fb_quote "$(fb_sjis '空き領域')")" >>"$REGISTER_SQL"
    if [ -n "$named" ]; then
        printf "UPDATE SERVERDATALIST SET %s, GASSAN=%d WHERE GROUPID=%d AND DRIVELETTER=%s AND REC=%d;\n" \
            "$(datalist_values)" "${F[GASSANKBN]}" $GROUP_ID "$(fb_quote "$drive")" "$rec" >>"$REGISTER_SQL"
    fi
}

# grant_rights FDB yes|no: operators' facilities in a company database. The
# administrator is assigned everywhere; the restricted operator only where
# the data set allows it.
grant_rights() {
    local fdb=$1 allowed=$2 op code
    {
        echo "SET NAMES SJIS_0208;"
        for op in "${OPERATORS[@]}"; do
            code=${op%%|*}
            if [ "$code" = "$OPERATOR_RESTRICTED" ] && [ "$allowed" != yes ]; then
                continue
            fi
            code=$((GROUP_ID * 10000 + code))
            echo "INSERT INTO OPDEFSISETU (OPCODE, SCODE) SELECT $code, SCODE FROM SISETUMST;"
            echo "INSERT INTO OPLICENSE (OPCODE, SCODE) SELECT $code, SCODE FROM SISETUMST;"
        done
        echo "COMMIT;"
    } | fb_exec "$fdb" >/dev/null || die "cannot assign the operators' facilities in $fdb"

    # The program's own test of the right: at least one facility that the
    # operator belongs to and holds a permission for.
    local rows
    rows=$(fb_value "$fdb" "SELECT COUNT(*) AS V FROM OPDEFSISETU OD INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE) WHERE OD.OPCODE=$((GROUP_ID * 10000 + OPERATOR_RESTRICTED));")
    if [ "$allowed" = yes ] && [ "${rows:-0}" -eq 0 ]; then
        die "operator $OPERATOR_RESTRICTED got no right to $fdb (no facility rows in SISETUMST?)"
    fi
    if [ "$allowed" != yes ] && [ "${rows:-0}" -ne 0 ]; then
        die "operator $OPERATOR_RESTRICTED keeps a right to $fdb"
    fi
}

# rename_company FDB NAME KANA CODE [GASSAN [UPDATE_LOCK]]: a copied data
# set becomes a company of its own (texts in UTF-8).
rename_company() {
    local fdb=$1 name=$2 kana=$3 code=$4 gassan=${5:-} updatelock=${6:-}
    {
        echo "SET NAMES SJIS_0208;"
        echo "UPDATE ACCDEF1 SET SHOUGOU='$name', ENTTEXT='$name', SKANA='$kana', SCODE1='$code' WHERE REC = 1;"
        if [ -n "$updatelock" ]; then
            echo "UPDATE ACCDEF1 SET DATALOCK=$updatelock WHERE REC = 1;"
        fi
        if [ -n "$gassan" ]; then
            echo "UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '合算データ区分', '整数', '$gassan') MATCHING (AGROUP, ACODE);"
        fi
        echo "DELETE FROM OPDEFSISETU;"
        echo "DELETE FROM OPLICENSE;"
        echo "COMMIT;"
    } | fb_sjis | fb_exec "$fdb" >/dev/null || die "cannot rename the copied data set $fdb"
}

copy_company() {
    mkdir -p "$(dirname "$2")"
    cp -- "$1" "$2"
}

declare -a SUMMARY=()
note_summary() {
    SUMMARY+=("$(printf '%-44s %s' "$1" "$(printf '%s' "${F[LISTNAME]}" | fb_utf8) (${F[MAJOR]}.${F[MINOR1]}.${F[MINOR2]}, ${F[SIWAKE]} journal entries)")")
}

if [ $have_company_maker = 1 ]; then
    for entry in "${DATASETS[@]}"; do
        IFS='|' read -r slot profile allowed <<<"$entry"
        wait_company "$profile"
        folder=$(slot_folder "$slot")
        grant_rights "$folder/qxacc.fdb" "$allowed"
        read_company_facts "$folder/qxacc.fdb"
        write_info_ini "$folder" 1 1
        register_slot "$slot" "${F[GASSANKBN]}" 0 "$folder"
        note_summary "$(printf '%04d' "$slot") $profile$([ "$allowed" = yes ] || echo ' (not op 20)')"
    done

    # A merged data set (合算): the parent's own books in the slot folder and
    # its two members in numbered sub-folders.
    base=${FDB_OF[corp20]}
    folder=$(slot_folder $MERGED_SLOT)
    copy_company "$base" "$folder/qxacc.fdb"
    rename_company "$folder/qxacc.fdb" 'みなとグループ合算' 'ミナトグループガッサン' 'G100' 1
    grant_rights "$folder/qxacc.fdb" yes
    read_company_facts "$folder/qxacc.fdb"
    write_info_ini "$folder" 1 1
    register_slot $MERGED_SLOT 1 0 "$folder"
    note_summary "$(printf '%04d' $MERGED_SLOT) merged parent"
    rowno=0
    for member in 'みなと物産株式会社|ミナトブッサン|G101' 'みなと運輸株式会社|ミナトウンユ|G102'; do
        IFS='|' read -r name kana code <<<"$member"
        rowno=$((rowno + 1))
        child=$(printf '%s/%04d' "$folder" $rowno)
        copy_company "$base" "$child/qxacc.fdb"
        rename_company "$child/qxacc.fdb" "$name" "$kana" "$code"
        grant_rights "$child/qxacc.fdb" yes
        read_company_facts "$child/qxacc.fdb"
        write_info_ini "$child" 1 1
        register_child $MERGED_SLOT $rowno "$child"
        note_summary "$(printf '%04d/%04d' $MERGED_SLOT $rowno) merged member"
    done

    # A data set kept on the shared drive (area sv0001), registered in its
    # slot as a shared data set that is at home on the server: its slot folder
    # holds the copy the last fetch left there, stored back since. sv0002 is
    # an empty area.
    area=$SHAREDIR/sv0001
    copy_company "${FDB_OF[corp99]}" "$area/qxacc.fdb"
    rename_company "$area/qxacc.fdb" '株式会社しおさい商会' 'シオサイショウカイ' 'S001'
    grant_rights "$area/qxacc.fdb" yes
    read_company_facts "$area/qxacc.fdb"
    write_info_ini "$area" 1 1
    copy_company "$area/qxacc.fdb" "$(slot_folder $SHARED_SLOT)/qxacc.fdb"
    write_info_ini "$(slot_folder $SHARED_SLOT)" 1 1
    register_slot $SHARED_SLOT "${F[GASSANKBN]}" 1 "$area"
    register_server_area 1 "$area" named
    note_summary "$(printf '%04d' $SHARED_SLOT) shared (share/vadadorozor/sv0001)"
    mkdir -p "$SHAREDIR/sv0002"
    register_server_area 2 "$SHAREDIR/sv0002"

    # A second area on the shared drive holding a data set that no slot has
    # fetched yet.
    area=$SHAREDIR/sv0003
    copy_company "${FDB_OF[corp20]}" "$area/qxacc.fdb"
    rename_company "$area/qxacc.fdb" '株式会社なぎさ物流' 'ナギサブツリュウ' 'S003'
    grant_rights "$area/qxacc.fdb" yes
    read_company_facts "$area/qxacc.fdb"
    write_info_ini "$area" 1 1
    register_server_area 3 "$area" named
    note_summary "share/vadadorozor/sv0003 (shared only)"

    # Left "使用中" by operator 20: the run that opened it was killed, so the
    # state and the operator stay as the program wrote them at the open.
    folder=$(slot_folder $IN_USE_SLOT)
    copy_company "${FDB_OF[corp99]}" "$folder/qxacc.fdb"
    rename_company "$folder/qxacc.fdb" '株式会社あさひ精機' 'アサヒセイキ' 'A011'
    grant_rights "$folder/qxacc.fdb" yes
    read_company_facts "$folder/qxacc.fdb"
    restricted=""
    for op in "${OPERATORS[@]}"; do
        [ "${op%%|*}" = "$OPERATOR_RESTRICTED" ] && restricted=$op
    done
    IFS='|' read -r _ opname _ <<<"$restricted"
    write_info_ini "$folder" 2 1 $((GROUP_ID * 10000 + OPERATOR_RESTRICTED)) "$opname"
    register_slot $IN_USE_SLOT "${F[GASSANKBN]}" 0 "$folder"
    note_summary "$(printf '%04d' $IN_USE_SLOT) in use by operator $OPERATOR_RESTRICTED"

    # A 7.x data set whose update is forbidden (UPDATE_LOCK 1).
    folder=$(slot_folder $UPDATE_LOCK_SLOT)
    copy_company "${FDB_OF[v7]}" "$folder/qxacc.fdb"
    rename_company "$folder/qxacc.fdb" '旧版ロック株式会社' 'キュウハンロック' 'L012' '' 1
    grant_rights "$folder/qxacc.fdb" no
    read_company_facts "$folder/qxacc.fdb"
    write_info_ini "$folder" 1 1
    register_slot $UPDATE_LOCK_SLOT "${F[GASSANKBN]}" 0 "$folder"
    note_summary "$(printf '%04d' $UPDATE_LOCK_SLOT) v7, update forbidden (not op 20)"

    # Data place 1: a data set in its first slot.
    folder=$(printf '%s01/%04d' "$SYSDIR" $PLACE_SLOT)
    copy_company "${FDB_OF[corp20]}" "$folder/qxacc.fdb"
    rename_company "$folder/qxacc.fdb" '北浜商事株式会社' 'キタハマショウジ' 'P101'
    grant_rights "$folder/qxacc.fdb" yes
    read_company_facts "$folder/qxacc.fdb"
    write_info_ini "$folder" 1 1
    register_place_slot 1 $PLACE_SLOT "$folder"
    note_summary "data01/$(printf '%04d' $PLACE_SLOT) data place 1"

    if [ $LARGE = 1 ]; then
        wait_company large
        folder=$(slot_folder $LARGE_SLOT)
        grant_rights "$folder/qxacc.fdb" no
        read_company_facts "$folder/qxacc.fdb"
        write_info_ini "$folder" 1 1
        register_slot $LARGE_SLOT "${F[GASSANKBN]}" 0 "$folder"
        note_summary "$(printf '%04d' $LARGE_SLOT) large (not op 20)"
    fi
fi

echo "COMMIT;" >>"$REGISTER_SQL"
fb_exec "$SYSDB" <"$REGISTER_SQL" >/dev/null || die "cannot register the data sets in the data list"

fb_seal "$SYSDB"
fb_seal "$FILEMANDB"

# The Firebird server (user firebird) must be able to open the books too.
if [ "$(id -u)" = 0 ] && getent group firebird >/dev/null; then
    chgrp -R firebird "$DATAROOT" "$SHAREDRIVE"
    chmod -R g+rwX "$DATAROOT" "$SHAREDRIVE"
fi

# ---------------------------------------------------------------------------
# Self-test
# ---------------------------------------------------------------------------

bash "$HERE/system/selftest.sh" "$SYSDB" "${OPERATORS[@]}" || die "the self-test of the system database failed"

echo
echo "Demo books ($((SECONDS - START_SECONDS)) s):"
echo "  data root      $DATAROOT"
echo "  settings file  $DATAROOT/qxzaimu.ini"
echo "  system folder  $SYSDIR (qxaccdef.fdb, qxfileman.fdb)"
echo "  shared drive   $SHAREDRIVE (areas in vadadorozor/)"
echo "  registry       $REGISTRY"
for op in "${OPERATORS[@]}"; do
    IFS='|' read -r code name _ level _ _ password <<<"$op"
    echo "  operator $code    $name (job level $level), password $password"
done
for line in "${SUMMARY[@]}"; do
    echo "  $line"
done
