#!/usr/bin/env bash
# Starts, stops or reports the local Firebird server that the database tests use.
#
#   start   idempotent: starts the server, waits for 127.0.0.1:3050, and makes
#           sure the test user exists
#   stop    stops the server through its guardian's PID (the guardian takes the
#           server down with it)
#   status  prints whether the guardian runs and the port answers; exit 0 when up
#
# DatabaseAccess in firebird.conf is left at its default (Full): the tests make
# their database files in fresh temporary folders, so no fixed data root fits,
# and the server only listens on localhost (RemoteBindAddress = localhost).
# Tests that go through the server make their files in a folder the server's
# user (firebird) can write; see tests/db/FbTestSupport.h.
set -euo pipefail

REPO_DIR=$(cd "$(dirname "$0")/.." && pwd)
PORT=3050
HOST=127.0.0.1
SERVICE=firebird3.0
SYSDBA_FILE=/etc/firebird/3.0/SYSDBA.password
# The accounting product's database user; the tests log on with it. It may
# create databases, and is mapped to RDB$ADMIN because the services it uses
# (list of attached databases, validation of any file) need an administrator.
TEST_USER=MARDEL
TEST_PASSWORD=tolvin
WAIT_SECONDS=${FB_START_WAIT:-30}

guard_pid() { pgrep -x fbguard | head -n1 || true; }

port_open() { (exec 3<>"/dev/tcp/$HOST/$PORT") 2>/dev/null; }

sysdba_password() {
    # The file is shell syntax (ISC_PASSWORD="..."); read the value without sourcing it.
    sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$SYSDBA_FILE" | head -n1
}

ensure_test_user() {
    local pw
    pw=$(sysdba_password)
    if [ -z "$pw" ]; then
        echo "fbserver: no SYSDBA password in $SYSDBA_FILE" >&2
        return 1
    fi
    # User management needs an attachment, and the security database refuses remote
    # ones; a throwaway database in the server's own data folder serves instead.
    local scratch=/var/lib/firebird/3.0/data/rendo-useradmin.fdb
    rm -f "$scratch"  # left over by an interrupted run
    # Password through the environment, not the command line, so ps does not show it.
    ISC_USER=SYSDBA ISC_PASSWORD="$pw" isql-fb -q -b <<SQL >/dev/null
SET SQL DIALECT 3;
CREATE DATABASE '$HOST:$scratch';
CREATE OR ALTER USER $TEST_USER PASSWORD '$TEST_PASSWORD' USING PLUGIN Srp;
GRANT CREATE DATABASE TO USER $TEST_USER;
CREATE OR ALTER GLOBAL MAPPING RENDO_TEST_ADMIN USING PLUGIN Srp FROM USER $TEST_USER TO ROLE RDB\$ADMIN;
COMMIT;
DROP DATABASE;
SQL
}

start() {
    # The system database's file procedures are a UDR library that the server loads.
    bash "$REPO_DIR/books/udr/install.sh"
    if [ -z "$(guard_pid)" ]; then
        service "$SERVICE" start >/dev/null
    fi
    local waited=0
    until port_open; do
        if [ "$waited" -ge "$WAIT_SECONDS" ]; then
            echo "fbserver: $HOST:$PORT does not answer after ${WAIT_SECONDS}s" >&2
            return 1
        fi
        sleep 1
        waited=$((waited + 1))
    done
    ensure_test_user
    echo "fbserver: running on $HOST:$PORT"
}

stop() {
    local pid
    pid=$(guard_pid)
    if [ -z "$pid" ]; then
        echo "fbserver: not running"
        return 0
    fi
    kill "$pid"
    local waited=0
    while kill -0 "$pid" 2>/dev/null || port_open; do
        if [ "$waited" -ge "$WAIT_SECONDS" ]; then
            echo "fbserver: guardian $pid did not stop" >&2
            return 1
        fi
        sleep 1
        waited=$((waited + 1))
    done
    echo "fbserver: stopped"
}

status() {
    local pid
    pid=$(guard_pid)
    if [ -n "$pid" ] && port_open; then
        echo "fbserver: running (guardian $pid) on $HOST:$PORT"
        return 0
    fi
    echo "fbserver: not running"
    return 3
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    status) status ;;
    *)
        echo "usage: $0 start|stop|status" >&2
        exit 2
        ;;
esac
