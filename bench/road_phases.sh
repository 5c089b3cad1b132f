#!/usr/bin/env bash
# Where the batch road's time goes, phase by phase: user probes (perf probe,
# uprobes) on the road's own functions, and the process's exec and exit,
# timed over one run each; the best of the runs per phase. Needs root (or
# perf_event_paranoid -1 and a writable tracefs), perf, and a build whose
# program keeps its symbols (the bench build does). The large demo set:
#   bash books/make-demo-books.sh --root /tmp/demo-large --large
# Usage: bench/road_phases.sh [demo root] [runs]
# BIN: the folder of orvane-rendo-batch (default build-bench/bin).
set -euo pipefail
ROOT=${1:-/tmp/demo-large}
RUNS=${2:-5}
BIN=${BIN:-$(cd "$(dirname "$0")/.." && pwd)/build-bench/bin}
PROG=$(readlink -f "$BIN/orvane-rendo-batch")
DB="$ROOT/norvel/vadadorozor/data/0010"
[ -f "$DB/qxacc.fdb" ] || { echo "road_phases: no data set at $DB" >&2; exit 2; }
export ORVANE_COMMON_APPDATA="$ROOT" ORVANE_DOCUMENTS="$ROOT/bench-docs" \
       ORVANE_REGISTRY="$ROOT/registry.ini" XDG_RUNTIME_DIR="$ROOT/bench-run" \
       ORVANE_PASSWORD="${ORVANE_PASSWORD:-Kanri10}"
mkdir -p "$ORVANE_DOCUMENTS" "$XDG_RUNTIME_DIR"

# Probe name and the function (as nm -C prints it, up to the parameters).
PROBES=(
  start "rendo::TLinkRoad::Start(rendo::TCommandLine const&)"
  logon "rendo::TLogonController::Logon("
  sysdb "rendo::TLogonController::OpenSystemDatabase("
  open "rendo::TLinkRoad::OpenFolder("
  count "rendo::TDM::UpdatedOrDeleted("
  preview "rendo::TLinkRoad::MakePreview("
  build "rendo::BuildTrialBalance("
  finish "rendo::TLinkRoad::Finish("
  close "rendo::TLinkRoad::Close("
)
GROUP=rendo_phases
cleanup() { perf probe -q -d "$GROUP:*" >/dev/null 2>&1 || true; rm -rf "$WORK"; }
WORK=$(mktemp -d)
trap cleanup EXIT
perf probe -q -d "$GROUP:*" >/dev/null 2>&1 || true
nm -C "$PROG" >"$WORK/syms"
for ((i = 0; i < ${#PROBES[@]}; i += 2)); do
  name=${PROBES[i]} fn=${PROBES[i + 1]}
  addr=$(awk -v f="$fn" '$2 == "T" && index(substr($0, 20), f) == 1 { print $1; exit }' "$WORK/syms")
  [ -n "$addr" ] || { echo "road_phases: no symbol $fn in $PROG" >&2; exit 2; }
  perf probe -q -x "$PROG" -a "$GROUP:${name}_in=0x$addr" >/dev/null
  perf probe -q -x "$PROG" -a "$GROUP:${name}_out=0x$addr%return" >/dev/null
done

# One line per phase: name and milliseconds, from the marks of one run.
phases() {
  perf script -i "$1" -F time,event 2>/dev/null | awk '
    { t = $1; sub(":$", "", t); e = $2; sub(":$", "", e); sub("^.*:", "", e); sub("__return$", "", e)
      if (e == "sched_process_exec") e = "exec"; if (e == "sched_process_exit") e = "exit"
      # the last thread to leave ends the process; the first of the others
      if (e == "exit" || !(e in at)) at[e] = t }
    function span(name, a, b) { if ((a in at) && (b in at)) printf "%s %.1f\n", name, (at[b] - at[a]) * 1000 }
    END {
      span("start-up (exec to the command line read)", "exec", "start_out")
      span("logon: the system database attached", "sysdb_in", "sysdb_out")
      span("logon: the rest", "sysdb_out", "logon_out")
      span("after the logon, before the data set", "logon_out", "open_in")
      span("data set opened, without the count", "open_in", "count_in")
      span("data set opened: the count", "count_in", "count_out")
      span("data set opened: the rest", "count_out", "open_out")
      span("trial balance read", "preview_in", "build_in")
      span("computed, checked, compared", "build_in", "preview_out")
      span("link file written", "finish_in", "finish_out")
      span("data set closed", "close_in", "close_out")
      span("exit", "close_out", "exit")
      span("whole run", "exec", "exit")
    }'
}

for r in $(seq "$RUNS"); do
  perf record -q -o "$WORK/run.data" -e "$GROUP:*" -e sched:sched_process_exec \
    -e sched:sched_process_exit -- "$PROG" --operator 10 --data "$DB" \
    --out "$ROOT/bench.xml" >/dev/null 2>&1
  phases "$WORK/run.data" | sed "s/^/$r /" >>"$WORK/all"
done
echo "best of $RUNS runs, wall ms (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
awk '{ r = $1; v = $NF; $1 = ""; $NF = ""; sub(/^ /, ""); sub(/ $/, "")
       if (!($0 in b) || v < b[$0]) b[$0] = v; if (!($0 in o)) o[$0] = ++n; k[o[$0]] = $0 }
     END { for (i = 1; i <= n; i++) printf "  %-44s %7.1f\n", k[i], b[k[i]] }' "$WORK/all"
