#!/usr/bin/env bash
# Prepares an office's Debian Firebird 3 server for the client/server mode of
# orvane-rendo, or checks what it still lacks. Run as root on the server.
#
#   office-server.sh check   [--root DIR] [--user NAME] [--group NAME]
#   office-server.sh prepare [--root DIR] [--user NAME] [--group NAME]
#
#   --root DIR    the data root: the folder prefix the operators type as
#                 "データの場所" in the logon's server settings; the books
#                 live in DIR/vadadorozor/data (default /srv/orvane-rendo)
#   --user NAME   the accounting product's database user (default MARDEL)
#   --group NAME  the group that shares the books with the server (default
#                 firebird)
#
# prepare is safe to run again: it adds what is missing and changes nothing
# that is already right. It never edits firebird.conf and never restarts the
# server; check says what to change there. check exits 0 when nothing is
# missing, 1 otherwise.
#
# Environment (defaults are the Debian package's places):
#   FB_CONF          firebird.conf (/etc/firebird/3.0/firebird.conf)
#   UDR_CONF         the file procedures' data roots
#                    (/etc/firebird/3.0/orvane-rendo-udr.conf)
#   FB_PLUGIN_DIR    the engine's plugin folder
#   SYSDBA_FILE      where the package keeps the SYSDBA password
#   FB_HOST          the server as seen from here (127.0.0.1)
#   ORVANE_DB_PASSWORD  the password given to the database user when it has
#                    to be created (else asked for)
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
FB_CONF=${FB_CONF:-/etc/firebird/3.0/firebird.conf}
UDR_CONF=${UDR_CONF:-/etc/firebird/3.0/orvane-rendo-udr.conf}
FB_PLUGIN_DIR=${FB_PLUGIN_DIR:-/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins}
SYSDBA_FILE=${SYSDBA_FILE:-/etc/firebird/3.0/SYSDBA.password}
FB_HOST=${FB_HOST:-127.0.0.1}
FB_PORT=3050
FB_DATA=/var/lib/firebird/3.0/data
UDR_LIB=liborvane_rendo_fileops.so
MAPPING=ORVANE_RENDO_ADMIN

ROOT=/srv/orvane-rendo
DB_USER=MARDEL
GROUP=firebird

usage() { sed -n '2,29p' "$0" | sed 's/^# \{0,1\}//'; }
die() {
    echo "office-server: $*" >&2
    exit 2
}

[ $# -ge 1 ] || { usage >&2; exit 2; }
MODE=$1
shift
case "$MODE" in
    check | prepare) ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
esac
while [ $# -gt 0 ]; do
    case "$1" in
        --root) [ $# -ge 2 ] || die "--root needs a folder"; ROOT=$2; shift 2 ;;
        --user) [ $# -ge 2 ] || die "--user needs a name"; DB_USER=$2; shift 2 ;;
        --group) [ $# -ge 2 ] || die "--group needs a name"; GROUP=$2; shift 2 ;;
        *) die "unknown argument: $1" ;;
    esac
done
case "$ROOT" in
    /*) ;;
    *) die "the data root must be absolute: $ROOT" ;;
esac
case "/$ROOT/" in
    */../* | */./*) die "the data root must not hold . or ..: $ROOT" ;;
esac
ROOT=${ROOT%/}
[[ "$DB_USER" =~ ^[A-Za-z][A-Za-z0-9_]*$ ]] || die "not a plain user name: $DB_USER"
DB_USER=${DB_USER^^}
BOOKS="$ROOT/vadadorozor"

missing=0
ok() { echo "ok:      $*"; }
lack() {
    echo "missing: $*"
    missing=1
}

# ---------------------------------------------------------------------------
# The server: installed, running, reachable from the office
# ---------------------------------------------------------------------------
port_open() { (exec 3<>"/dev/tcp/$FB_HOST/$FB_PORT") 2>/dev/null; }

# RemoteBindAddress in force: the last uncommented setting.
bind_address() {
    sed -n 's/^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*\([^[:space:]#]*\).*/\1/p' \
        "$FB_CONF" 2>/dev/null | tail -n1
}

check_server() {
    if command -v isql-fb >/dev/null; then ok "isql-fb (firebird3.0-utils)"; else
        lack "isql-fb: apt-get install firebird3.0-utils"
    fi
    if port_open; then ok "the server answers on $FB_HOST:$FB_PORT"; else
        lack "no server on $FB_HOST:$FB_PORT: apt-get install firebird3.0-server; service firebird3.0 start"
    fi
    local bind
    bind=$(bind_address)
    case "$bind" in
        localhost | 127.0.0.1 | ::1)
            lack "the server listens only on this computer: comment out 'RemoteBindAddress = $bind' in $FB_CONF and restart it (service firebird3.0 restart)"
            ;;
        *) ok "the server listens for the office (RemoteBindAddress ${bind:-not set})" ;;
    esac
}

# ---------------------------------------------------------------------------
# The file procedures: the library in the plugin folder, the root allowed
# ---------------------------------------------------------------------------
# The library this installation ships, or empty in a source tree.
shipped_udr() {
    local f
    for f in "$HERE/../../lib/orvane-rendo/udr/$UDR_LIB" "$HERE/../build/books/udr/$UDR_LIB"; do
        [ -f "$f" ] && { echo "$f"; return; }
    done
}

check_udr() {
    local target=$FB_PLUGIN_DIR/udr/$UDR_LIB shipped
    shipped=$(shipped_udr)
    if [ ! -f "$target" ]; then
        lack "the file procedures' library $target"
    elif [ -n "$shipped" ] && ! cmp -s "$shipped" "$target"; then
        lack "$target differs from $shipped (an older one; prepare replaces it, the server loads it at its next start)"
    else
        ok "the file procedures' library $target"
    fi
    if [ -f "$UDR_CONF" ] && grep -qxF -- "$ROOT" "$UDR_CONF"; then
        ok "$ROOT is a data root of the file procedures ($UDR_CONF)"
    else
        lack "$ROOT in $UDR_CONF (the file procedures refuse paths outside it)"
    fi
}

prepare_udr() {
    local target=$FB_PLUGIN_DIR/udr/$UDR_LIB shipped
    shipped=$(shipped_udr)
    if [ -z "$shipped" ] && [ -f "$HERE/../books/udr/install.sh" ]; then
        # A source tree: build the library there.
        FB_PLUGIN_DIR=$FB_PLUGIN_DIR UDR_CONF=$UDR_CONF bash "$HERE/../books/udr/install.sh" "$ROOT"
        return
    fi
    [ -n "$shipped" ] || die "the file procedures' library is not installed ($UDR_LIB)"
    if ! cmp -s "$shipped" "$target"; then
        mkdir -p "$FB_PLUGIN_DIR/udr"
        # A new file, so that a server that has the old one mapped keeps it intact.
        install -m 0644 "$shipped" "$target"
        echo "office-server: installed $target"
    fi
    if [ ! -f "$UDR_CONF" ]; then
        mkdir -p "$(dirname "$UDR_CONF")"
        {
            echo "# Data roots of the orvane-rendo file procedures (FILEOPERATION,"
            echo "# DIRECTORYTEST, LONGTOSHORTFILENAME): one absolute folder per line."
            echo "# A path outside every root is refused."
        } >"$UDR_CONF"
        chmod 0644 "$UDR_CONF"
    fi
    if ! grep -qxF -- "$ROOT" "$UDR_CONF"; then
        echo "$ROOT" >>"$UDR_CONF"
        echo "office-server: added $ROOT to $UDR_CONF"
    fi
}

# ---------------------------------------------------------------------------
# The data root: owned by the server, shared with the group, new files too
# ---------------------------------------------------------------------------
folder_state() { stat -c "%U:%G %a" "$1" 2>/dev/null || true; }

check_folders() {
    if getent group "$GROUP" >/dev/null; then ok "group $GROUP"; else
        lack "group $GROUP"
    fi
    local d want="firebird:$GROUP 2770"
    for d in "$ROOT" "$BOOKS" "$BOOKS/data" "$BOOKS/temp"; do
        local have
        have=$(folder_state "$d")
        if [ "$have" = "$want" ]; then ok "$d ($have)"; else
            lack "$d as $want (now: ${have:-absent})"
        fi
    done
}

prepare_folders() {
    getent group "$GROUP" >/dev/null || die "no group $GROUP (is firebird3.0-server installed?)"
    local d
    for d in "$ROOT" "$BOOKS" "$BOOKS/data" "$BOOKS/temp"; do
        mkdir -p "$d"
        chown firebird:"$GROUP" "$d"
        chmod 2770 "$d"
    done
}

# ---------------------------------------------------------------------------
# The database user: may create databases, mapped to RDB$ADMIN (the list of
# attached databases and the validation of any file need an administrator)
# ---------------------------------------------------------------------------
sysdba_password() {
    sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$SYSDBA_FILE" 2>/dev/null | head -n1
}

# Runs SQL as SYSDBA on a throwaway database in the server's own folder
# (the security database refuses remote attachments).
as_sysdba() {
    local pw scratch
    pw=$(sysdba_password)
    [ -n "$pw" ] || die "no SYSDBA password in $SYSDBA_FILE"
    scratch=$FB_DATA/orvane-office-$$.fdb
    rm -f "$scratch"
    {
        echo "SET SQL DIALECT 3;"
        echo "CREATE DATABASE '$FB_HOST:$scratch';"
        cat
        echo "COMMIT;"
        echo "DROP DATABASE;"
    } | ISC_USER=SYSDBA ISC_PASSWORD="$pw" isql-fb -q -b 2>&1
}

# USER <n>, MAPPING <n>: how many of each the security database holds.
user_rights() {
    as_sysdba <<SQL
SET LIST ON;
SELECT COUNT(*) AS USERS FROM SEC\$USERS WHERE SEC\$USER_NAME = '$DB_USER';
SELECT COUNT(*) AS MAPPINGS FROM SEC\$GLOBAL_AUTH_MAPPING
 WHERE SEC\$MAP_FROM_TYPE = 'USER' AND SEC\$MAP_FROM = '$DB_USER'
   AND SEC\$MAP_TO_TYPE = 1 AND SEC\$MAP_TO = 'RDB\$ADMIN';
SQL
}

check_user() {
    if ! port_open || ! command -v isql-fb >/dev/null; then
        lack "the database user $DB_USER (the server cannot be asked)"
        return
    fi
    local out users mappings
    out=$(user_rights) || { lack "the database user $DB_USER (the server refused: $out)"; return; }
    users=$(sed -n 's/^USERS *//p' <<<"$out" | tr -d ' ')
    mappings=$(sed -n 's/^MAPPINGS *//p' <<<"$out" | tr -d ' ')
    if [ "${users:-0}" -gt 0 ]; then ok "database user $DB_USER"; else
        lack "database user $DB_USER"
    fi
    if [ "${mappings:-0}" -gt 0 ]; then ok "$DB_USER is mapped to RDB\$ADMIN"; else
        lack "a mapping of $DB_USER to RDB\$ADMIN"
    fi
}

prepare_user() {
    local out users create=""
    out=$(user_rights) || die "the server refused: $out"
    users=$(sed -n 's/^USERS *//p' <<<"$out" | tr -d ' ')
    if [ "${users:-0}" -eq 0 ]; then
        local pw=${ORVANE_DB_PASSWORD:-}
        if [ -z "$pw" ]; then
            read -r -s -p "Password for the database user $DB_USER: " pw
            echo
        fi
        [ -n "$pw" ] || die "no password for $DB_USER"
        create="CREATE USER $DB_USER PASSWORD '${pw//\'/\'\'}' USING PLUGIN Srp;"
    fi
    # The mapping is made only when missing: an existing one of another name is kept.
    as_sysdba >/dev/null <<SQL
$create
GRANT CREATE DATABASE TO USER $DB_USER;
SET TERM ^;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM SEC\$GLOBAL_AUTH_MAPPING
                 WHERE SEC\$MAP_FROM_TYPE = 'USER' AND SEC\$MAP_FROM = '$DB_USER'
                   AND SEC\$MAP_TO_TYPE = 1 AND SEC\$MAP_TO = 'RDB\$ADMIN')) THEN
    EXECUTE STATEMENT 'CREATE GLOBAL MAPPING $MAPPING USING PLUGIN Srp FROM USER $DB_USER TO ROLE RDB\$ADMIN';
END^
SET TERM ;^
SQL
}

# ---------------------------------------------------------------------------
if [ "$MODE" = prepare ]; then
    [ "$(id -u)" -eq 0 ] || die "prepare needs root"
    port_open || die "no server on $FB_HOST:$FB_PORT: install and start firebird3.0-server first"
    prepare_folders
    prepare_udr
    prepare_user
fi
check_server
check_udr
check_folders
check_user
echo "note:    the operators' computers reach the server on TCP port $FB_PORT; open it in the firewall"
exit "$missing"
