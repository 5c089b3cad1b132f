#!/usr/bin/env bash
# Shell helpers for making and reading the accounting books with isql-fb.
# Sourced by the book scripts; needs bash, isql-fb, gfix and iconv.
#
# Databases are reached by local path through the embedded engine (no server,
# no password). The connection character set is SJIS_0208, so texts go in and
# come out as Shift_JIS bytes; scripts written in UTF-8 are converted with
# fb_sjis before they are run.

FB_USER=${FB_USER:-SYSDBA}

# Database paths are the file system's names (UTF-8) and go to the engine as
# such; the engine turns them into file names by the locale's character
# type, which under the C locale (the scripts' own, for byte-safe texts)
# holds no name outside ASCII. The engine's tools therefore run under a
# UTF-8 one; their scripts are files, so no line editor sees the Shift_JIS.
FB_LOCALE=${FB_LOCALE:-C.UTF-8}
fb_tool() { LC_ALL=$FB_LOCALE "$@"; }
# The accounting product's own database account owns what it makes, so that
# the program can run the validation service on its books without an
# administrator.
FB_OWNER=${FB_OWNER:-MARDEL}

# UTF-8 on stdin (or in the arguments) -> Shift_JIS (CP932) on stdout.
fb_sjis() {
    if [ $# -gt 0 ]; then
        printf '%s' "$*" | iconv -f UTF-8 -t CP932
    else
        iconv -f UTF-8 -t CP932
    fi
}

# Shift_JIS on stdin -> UTF-8 on stdout (for messages).
fb_utf8() { iconv -f CP932 -t UTF-8; }

# A Shift_JIS text as an SQL string literal: quotes doubled. Shift_JIS never
# uses the quote byte inside a double-byte character, so this is byte-safe.
fb_quote() {
    local s=$1
    s=${s//\'/\'\'}
    printf "'%s'" "$s"
}

# isql reads its standard input through the line editor, which drops bytes
# that are not valid in the terminal's encoding (Shift_JIS texts under a UTF-8
# locale); scripts are therefore always handed over as files.
fb_script_file() {
    local f
    f=$(mktemp "${TMPDIR:-/tmp}/fbscript.XXXXXX")
    cat >"$f"
    printf '%s' "$f"
}

# fb_exec DB [isql options...] < script: runs a Shift_JIS script, stopping
# at the first error; the exit status is isql's.
fb_exec() {
    local db=$1 f rc=0
    shift
    f=$(fb_script_file)
    fb_tool isql-fb -q -b -user "$FB_USER" -ch SJIS_0208 "$@" -i "$f" "$db" || rc=$?
    rm -f -- "$f"
    return $rc
}

# fb_create DB: a new, empty database owned by FB_OWNER, with Shift_JIS (SJIS_0208) as its
# default character set and forced writes off while it is being filled
# (fb_seal turns them back on).
fb_create() {
    local db=$1 f rc=0
    f=$(printf "CREATE DATABASE '%s' USER '%s' PAGE_SIZE 8192 DEFAULT CHARACTER SET SJIS_0208;\n" \
        "$db" "$FB_OWNER" | fb_script_file)
    fb_tool isql-fb -q -b -ch SJIS_0208 -i "$f" >/dev/null || rc=$?
    rm -f -- "$f"
    [ $rc = 0 ] || return $rc
    fb_tool gfix -user "$FB_USER" -write async "$db"
}

# fb_seal DB: forced writes on again, as a working database has them.
fb_seal() {
    fb_tool gfix -user "$FB_USER" -write sync "$1"
}

# fb_run_utf8 DB FILE...: converts each UTF-8 script to Shift_JIS and runs it.
fb_run_utf8() {
    local db=$1 f
    shift
    for f in "$@"; do
        if ! { echo "SET NAMES SJIS_0208;"; fb_sjis <"$f"; } | fb_exec "$db" >/dev/null; then
            echo "error: $(basename "$f") failed on $db" >&2
            return 1
        fi
    done
}

# fb_fields DB < select statements: runs the statements in list mode and
# prints "NAME<TAB>value" per column; NULL gives an empty value and the
# padding of CHAR columns is dropped. A statement
# that fails (a table or column missing in an old data set) prints nothing,
# and the others still run; their errors go to stderr only with FB_VERBOSE.
fb_fields() {
    local db=$1 errors=/dev/null f
    [ -n "${FB_VERBOSE:-}" ] && errors=/dev/stderr
    f=$({ echo "SET LIST ON;"; cat; } | fb_script_file)
    fb_tool isql-fb -q -user "$FB_USER" -ch SJIS_0208 -i "$f" "$db" 2>"$errors" |
        LC_ALL=C awk '
            /^[A-Z0-9_$]+( |$)/ {
                name = $1
                value = $0
                sub(/^[^ ]+ */, "", value)
                sub(/ +$/, "", value)
                if (value == "<null>") value = ""
                printf "%s\t%s\n", name, value
            }'
    rm -f -- "$f"
}

# fb_value DB "SELECT ... AS V ...": the first value of the first row.
fb_value() {
    local db=$1 sql=$2
    printf '%s\n' "$sql" | fb_fields "$db" | LC_ALL=C awk -F'\t' 'NR == 1 { print $2; exit }'
}
