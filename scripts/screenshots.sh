#!/usr/bin/env bash
# Draws the wizard's pages, the logon box, the data selection, the data
# details, the data places and the shared-data list on the demo books, as an
# operator sees them: on an X display with a window manager (openbox, whose
# frames are in the pictures) in the ja_JP.UTF-8 locale. Saves them for the
# README (docs/img, or the folder given). Needs a built test_ui (BUILD_DIR,
# default build), Xvfb, openbox and the locale (scripts/setup.sh); the
# Japanese font is fonts-ipafont-gothic.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=${1:-docs/img}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

session=$(mktemp -d)
trap 'bash tests/desktop/session.sh stop "$session"; rm -rf "$session"' EXIT
bash tests/desktop/session.sh start "$session"
if [ -s "$session/missing" ]; then
  echo "screenshots: needs $(cat "$session/missing") (bash scripts/setup.sh)" >&2
  exit 1
fi

env -u QT_IM_MODULE -u XMODIFIERS DISPLAY="$(cat "$session/display")" QT_QPA_PLATFORM=xcb \
    LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 RENDO_SCREENSHOT_DIR="$OUT" \
    "$BUILD_DIR/bin/test_ui" --gtest_filter='WizardScreensTest.*:DetailsScreensTest.*:ServerSentakuBoxTest.ThePrintedList*:DataPlaceBoxTest.SettingsNamesAPlace*'
ls "$OUT"
