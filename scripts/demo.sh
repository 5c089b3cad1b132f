#!/usr/bin/env bash
# Installs, builds and starts the wizard.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BIN="$PWD/build/bin"
echo "Built: $BIN/orvane-rendo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BIN/orvane-rendo"
else
  echo "No display: the window needs one. Run it under a desktop session, or headless with:"
  echo "  xvfb-run -a $BIN/orvane-rendo"
fi
