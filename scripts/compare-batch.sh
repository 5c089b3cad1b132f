#!/usr/bin/env bash
# Runs the batch program of two builds on every demo data set and compares
# what the runs left: each link file, what each run said and its exit status,
# and the memory file after each run. A side is a build folder (its
# bin/orvane-rendo-batch runs on fresh demo books) or a folder of outputs an
# earlier comparison kept.
#
#   scripts/compare-batch.sh [--keep DIR] OLD NEW
#
#   --keep DIR  keeps the outputs of the build folders in DIR/old and DIR/new,
#               for a later comparison against one of them.
#
# Prints one line per data set (and one for the data list) and exits 1 when
# anything differs, 2 on a wrong call.
set -euo pipefail
export LC_ALL=C

usage() {
    sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

KEEP=
while [ $# -gt 0 ]; do
    case "$1" in
        --keep) [ $# -ge 2 ] || usage; KEEP=$2; shift 2 ;;
        -h|--help) usage ;;
        --) shift; break ;;
        -*) usage ;;
        *) break ;;
    esac
done
[ $# -eq 2 ] || usage

REPO=$(cd "$(dirname "$0")/.." && pwd)
MARKER=.batch-outputs
WORK=$(mktemp -d "${TMPDIR:-/tmp}/compare-batch-XXXXXX")
trap 'rm -rf -- "$WORK"' EXIT
BOOKS=$WORK/common
ROOT=$BOOKS/norvel/vadadorozor

kind_of() {
    if [ -f "$1/$MARKER" ]; then
        echo saved
    elif [ -x "$1/bin/orvane-rendo-batch" ]; then
        echo build
    else
        echo "compare-batch: $1 is neither a build folder nor a folder of saved outputs" >&2
        exit 2
    fi
}
OLD_KIND=$(kind_of "$1")
NEW_KIND=$(kind_of "$2")

# The demo books, made once and copied back before each side's runs: every
# side starts from the same books under the same paths.
if [ "$OLD_KIND" = build ] || [ "$NEW_KIND" = build ]; then
    bash "$REPO/books/make-demo-books.sh" --root "$BOOKS" >"$WORK/books.log" 2>&1 ||
        { cat "$WORK/books.log" >&2; exit 2; }
    cp -a "$BOOKS" "$WORK/pristine"
fi

# The data sets: every folder of the data root that holds a user database.
data_sets() {
    (cd "$ROOT" && find . -name qxacc.fdb -printf '%h\n' | sed 's|^\./||' | sort)
}

# Paths name the work folder, which differs between calls: written as @ROOT@.
keep_text() {
    sed "s|$WORK|@ROOT@|g" "$1" >"$2"
}

# One run: its link file, what it said, its status and the memory file.
run() {
    local batch=$1 out=$2 name=$3
    shift 3
    local docs=$WORK/docs status=0
    rm -rf "$docs"
    mkdir -p "$docs"
    env ORVANE_COMMON_APPDATA="$BOOKS" ORVANE_DOCUMENTS="$docs" \
        ORVANE_REGISTRY="$BOOKS/registry.ini" XDG_RUNTIME_DIR="$WORK/run" \
        ORVANE_PASSWORD=Kanri10 "$batch" "$@" >"$WORK/said" 2>&1 </dev/null || status=$?
    keep_text "$WORK/said" "$out/$name.said"
    echo "$status" >"$out/$name.status"
    if [ -f "$docs/link.xml" ]; then cp "$docs/link.xml" "$out/$name.xml"; fi
    local memory=$ROOT/ini/Orvane.ini
    if [ -f "$memory" ]; then keep_text "$memory" "$out/$name.ini"; fi
}

# Every run of one build into out.
run_side() {
    local batch=$1/bin/orvane-rendo-batch out=$2
    rm -rf "$BOOKS" "$WORK/run"
    cp -a "$WORK/pristine" "$BOOKS"
    mkdir -p "$out" "$WORK/run"
    : >"$out/$MARKER"
    run "$batch" "$out" list --operator 10 --list
    local set name
    for set in $(data_sets); do
        name=${set//\//_}
        mkdir -p "$out/$name"
        run "$batch" "$out/$name" default --operator 10 --data "$ROOT/$set" --out link.xml \
            --summary
        run "$batch" "$out/$name" exclusive --operator 10 --data "$ROOT/$set" --out link.xml \
            --tax exclusive --summary
        run "$batch" "$out/$name" inclusive --operator 10 --data "$ROOT/$set" --out link.xml \
            --tax inclusive --summary
        run "$batch" "$out/$name" half-year --operator 10 --data "$ROOT/$set" --out link.xml \
            --end-slot 7 --summary
        run "$batch" "$out/$name" four-months --operator 10 --data "$ROOT/$set" --out link.xml \
            --end-slot 4 --summary
        run "$batch" "$out/$name" parent --operator 10 --data "$ROOT/$set" --link-kind 3 \
            --out "$WORK/docs/link.xml" --summary
    done
}

side() {
    local dir=$1 kind=$2 label=$3
    if [ "$kind" = saved ]; then
        echo "$dir"
        return
    fi
    local out=$WORK/out/$label
    [ -z "$KEEP" ] || out=$KEEP/$label
    rm -rf "$out"
    run_side "$(cd "$dir" && pwd)" "$out" >&2
    echo "$out"
}
OLD_OUT=$(side "$1" "$OLD_KIND" old)
NEW_OUT=$(side "$2" "$NEW_KIND" new)

# One line per data set: the same (with the old side's exit statuses), or
# the files that differ.
files_of() {
    (cd "$1" && find . -maxdepth 1 -type f ! -name "$MARKER" -printf '%f\n')
}
differ=0
compare() {
    local label=$1 old=$2 new=$3 f bad=() statuses=
    for f in $( (files_of "$old"; files_of "$new") | sort -u); do
        cmp -s "$old/$f" "$new/$f" || bad+=("$f")
        if [[ "$f" == *.status ]]; then statuses+=" ${f%.status}=$(cat "$old/$f" 2>/dev/null || echo -)"; fi
    done
    if [ ${#bad[@]} -eq 0 ]; then
        printf '%-14s same  %s\n' "$label" "${statuses# }"
    else
        printf '%-14s DIFFER %s\n' "$label" "${bad[*]}"
        differ=1
    fi
}
compare list "$OLD_OUT" "$NEW_OUT"
for d in $( (cd "$OLD_OUT" && find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n'
             cd "$NEW_OUT" && find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n') | sort -u); do
    if [ -d "$OLD_OUT/$d" ] && [ -d "$NEW_OUT/$d" ]; then
        compare "$d" "$OLD_OUT/$d" "$NEW_OUT/$d"
    else
        printf '%-14s DIFFER only on one side\n' "$d"
        differ=1
    fi
done
exit "$differ"
