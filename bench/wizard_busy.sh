#!/usr/bin/env bash
# The windows during a whole wizard run: from each progress window's show to
# its text painted, and every gap over 50 ms in the windows' event loop
# (bench_wizard_busy).
#   bench/wizard_busy.sh [demo root] [runs]
# Defaults: /tmp/demo-wizard (the demo books are made there when missing),
# 3 runs under xvfb-run with xcb (and openbox when installed), then one
# under QT_QPA_PLATFORM=offscreen. BIN: the folder of bench_wizard_busy
# (default build-bench/bin; the build needs -DRENDO_BUILD_UI=ON).
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
ROOT=${1:-/tmp/demo-wizard}
RUNS=${2:-3}
BIN=${BIN:-$HERE/build-bench/bin}
PROG="$BIN/bench_wizard_busy"
[ -x "$PROG" ] || { echo "wizard_busy: no $PROG" >&2; exit 2; }
if [ ! -f "$ROOT/norvel/vadadorozor/data/qxaccdef.fdb" ]; then
  echo "wizard_busy: making the demo books in $ROOT" >&2
  bash "$HERE/books/make-demo-books.sh" --root "$ROOT" >"$ROOT.log" 2>&1 ||
    { echo "wizard_busy: the demo books failed, see $ROOT.log" >&2; exit 2; }
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/docs" "$WORK/run"
export ORVANE_COMMON_APPDATA="$ROOT" ORVANE_REGISTRY="$ROOT/registry.ini" \
       ORVANE_DOCUMENTS="$WORK/docs" XDG_RUNTIME_DIR="$WORK/run"
unset TEMP
if locale -a 2>/dev/null | grep -qi '^ja_JP.utf-\?8$'; then export LANG=ja_JP.UTF-8; fi

# One run; a window manager first when there is one.
cat >"$WORK/desktop.sh" <<'INNER'
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & sleep 0.5; fi
"$@"
INNER

run() {
  rm -f "$WORK/docs/wizard-busy.xml"
  if ! "$@" >"$WORK/out" 2>"$WORK/err"; then
    echo "wizard_busy: the run failed:" >&2
    cat "$WORK/out" "$WORK/err" >&2
    exit 1
  fi
  cat "$WORK/out"
}

if command -v xvfb-run >/dev/null; then
  for i in $(seq "$RUNS"); do
    echo "xcb under xvfb-run, run $i"
    QT_QPA_PLATFORM=xcb run xvfb-run -a bash "$WORK/desktop.sh" "$PROG" | sed 's/^/  /'
  done
else
  echo "xcb: xvfb-run is not installed (apt-get install xvfb)"
fi
echo "offscreen"
QT_QPA_PLATFORM=offscreen run "$PROG" | sed 's/^/  /'
