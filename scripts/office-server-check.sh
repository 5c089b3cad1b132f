#!/usr/bin/env bash
# Tries scripts/office-server.sh on this machine's own Firebird server
# (scripts/fbserver.sh start): the check finds what a fresh data root lacks,
# prepare makes it, a second prepare changes nothing. The server's own
# configuration and plugin folder are stood in for by copies, so the shared
# server is left as it is; the database user and its mapping are only read
# (fbserver.sh made them). Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
script=$PWD/scripts/office-server.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
# An office's server listens for the network; the test server only on localhost.
sed '/^[[:space:]]*RemoteBindAddress/d' /etc/firebird/3.0/firebird.conf >"$work/firebird.conf"
cp /etc/firebird/3.0/orvane-rendo-udr.conf "$work/udr.conf"
mkdir -p "$work/plugins"
export FB_CONF=$work/firebird.conf UDR_CONF=$work/udr.conf FB_PLUGIN_DIR=$work/plugins
root=$work/office

fail() {
    echo "office-server-check: $*" >&2
    exit 1
}
expect_line() { grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in:"$'\n'"$1"; }

echo "== office-server: check on a fresh root"
if out=$("$script" check --root "$root"); then fail "check passed on a fresh root"; fi
expect_line "$out" "missing: $root in $UDR_CONF"
expect_line "$out" "missing: the file procedures' library $FB_PLUGIN_DIR/udr/"
expect_line "$out" "missing: $root/vadadorozor/data as firebird:firebird 2770"
expect_line "$out" "ok:      database user MARDEL"
expect_line "$out" "ok:      MARDEL is mapped to RDB\$ADMIN"

echo "== office-server: a user the server does not know"
if out=$("$script" check --root "$root" --user ORVANE_NOBODY); then fail "check passed without the user"; fi
expect_line "$out" "missing: database user ORVANE_NOBODY"
expect_line "$out" "missing: a mapping of ORVANE_NOBODY to RDB\$ADMIN"

echo "== office-server: the test server listens only on localhost"
if out=$(FB_CONF=/etc/firebird/3.0/firebird.conf "$script" check --root "$root"); then
    fail "check passed on a server bound to localhost"
fi
expect_line "$out" "missing: the server listens only on this computer"

echo "== office-server: prepare"
"$script" prepare --root "$root" || fail "prepare left something missing"
[ "$(stat -c '%U:%G %a' "$root/vadadorozor/temp")" = "firebird:firebird 2770" ] ||
    fail "temp folder: $(stat -c '%U:%G %a' "$root/vadadorozor/temp")"
before=$(sha256sum "$UDR_CONF" "$FB_PLUGIN_DIR"/udr/*)

echo "== office-server: prepare again changes nothing"
"$script" prepare --root "$root" >/dev/null || fail "second prepare failed"
[ "$(sha256sum "$UDR_CONF" "$FB_PLUGIN_DIR"/udr/*)" = "$before" ] || fail "second prepare changed files"
[ "$(grep -cxF -- "$root" "$UDR_CONF")" = 1 ] || fail "root listed more than once"

echo "== office-server: a relative or dotted root is refused"
for bad in relative/root "$root/../x"; do
    if "$script" check --root "$bad" >/dev/null 2>&1; then fail "accepted $bad"; fi
done
echo "office-server-check: ok"
