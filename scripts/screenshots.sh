#!/usr/bin/env bash
# Draws the wizard's pages, the logon box, the data selection and the data
# details on the demo books under Xvfb and saves them for the README
# (docs/img). Needs a built test_ui (BUILD_DIR, default build) and xvfb-run;
# the Japanese font is fonts-ipafont-gothic.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=${1:-docs/img}
mkdir -p "$OUT"
RENDO_SCREENSHOT_DIR=$(cd "$OUT" && pwd) QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD_DIR/bin/test_ui" --gtest_filter='WizardScreensTest.*:DetailsScreensTest.*:ServerSentakuBoxTest.ThePrintedList*'
ls "$OUT"
