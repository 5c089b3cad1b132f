#!/usr/bin/env bash
# The window program's start: time from the process's creation to the logon
# dialog on the screen, and the peak memory of the wizard idle on page 1
# after the logon (bench_wizard_start).
#   bench/wizard_start.sh [demo root] [runs]
# Defaults: /tmp/demo-wizard (the demo books are made there when missing),
# 5 runs under QT_QPA_PLATFORM=offscreen, then one under xvfb-run with xcb.
# BIN: the folder of bench_wizard_start (default build-bench/bin; the build
# needs -DRENDO_BUILD_UI=ON).
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
ROOT=${1:-/tmp/demo-wizard}
RUNS=${2:-5}
BIN=${BIN:-$HERE/build-bench/bin}
PROG="$BIN/bench_wizard_start"
[ -x "$PROG" ] || { echo "wizard_start: no $PROG" >&2; exit 2; }
if [ ! -f "$ROOT/norvel/vadadorozor/data/qxaccdef.fdb" ]; then
  echo "wizard_start: making the demo books in $ROOT" >&2
  bash "$HERE/books/make-demo-books.sh" --root "$ROOT" >"$ROOT.log" 2>&1 ||
    { echo "wizard_start: the demo books failed, see $ROOT.log" >&2; exit 2; }
fi

WORK=$(mktemp -d)  # mode 0700, as a runtime folder must be
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/docs" "$WORK/run"
export ORVANE_COMMON_APPDATA="$ROOT" ORVANE_REGISTRY="$ROOT/registry.ini" \
       ORVANE_DOCUMENTS="$WORK/docs" XDG_RUNTIME_DIR="$WORK/run"
unset TEMP

# One run; its figures go to $WORK/out, its messages to $WORK/err.
run() {
  if ! "$@" >"$WORK/out" 2>"$WORK/err"; then
    echo "wizard_start: the run failed:" >&2
    cat "$WORK/out" "$WORK/err" >&2
    exit 1
  fi
}
field() { awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print }' "$WORK/out"; }

times=() hwms=() best="" bestPhases=""
for _ in $(seq "$RUNS"); do
  QT_QPA_PLATFORM=offscreen run "$PROG"
  t=$(field start_to_logon_ms)
  times+=("$t") hwms+=("$(field vm_hwm_kb)")
  if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
    best=$t bestPhases=$(field phases_ms)
  fi
  rss=$(field vm_rss_kb) hwmLogon=$(field vm_hwm_at_logon_kb)
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }')
maxHwm=$(printf '%s\n' "${hwms[@]}" | sort -n | tail -n 1)
echo "offscreen, ${RUNS} runs"
echo "  start to logon dialog: best ${best} ms, median ${median} ms (${times[*]})"
echo "  phases of the best run (ms): ${bestPhases}"
echo "  peak memory idle on page 1: max VmHWM $((maxHwm / 1024)) MB (${maxHwm} KB;" \
     "last run: VmRSS ${rss} KB, VmHWM at the logon ${hwmLogon} KB)"

if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb run xvfb-run -a "$PROG"
  echo "xcb under xvfb-run, 1 run"
  echo "  start to logon dialog: $(field start_to_logon_ms) ms"
  echo "  phases (ms): $(field phases_ms)"
  echo "  peak memory idle on page 1: VmHWM $(field vm_hwm_kb) KB, VmRSS $(field vm_rss_kb) KB"
else
  echo "xcb: xvfb-run is not installed (apt-get install xvfb)"
fi
