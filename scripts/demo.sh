#!/usr/bin/env bash
# Installs, builds, creates the demo books and runs the link run on the demo
# corporation with the batch program; then says where the link file is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BIN="$PWD/build/bin"

echo "== Demo books"
bash books/make-demo-books.sh | tail -n 12
COMMON="${ORVANE_COMMON_APPDATA:-${XDG_DATA_HOME:-$HOME/.local/share}}"
DATA="$COMMON/norvel/vadadorozor/data"

echo "== Link run: the demo corporation, operator 10 (password documented in books/README.md)"
OUT="${DEMO_OUT:-$PWD/build/demo-link.xml}"
ORVANE_PASSWORD="${ORVANE_PASSWORD:-Kanri10}" \
  "$BIN/orvane-rendo-batch" --operator 10 --data "$DATA/0001" --out "$OUT" --summary

echo "== Link file: $OUT"
head -c 600 "$OUT" | iconv -f CP932 -t UTF-8 | sed 's/></>\n</g' | head -n 16
echo "..."
echo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "The wizard: $BIN/orvane-rendo"
else
  echo "The wizard needs a display: run $BIN/orvane-rendo in a desktop session,"
  echo "or headless with: xvfb-run -a $BIN/orvane-rendo"
fi
