#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format-check.sh
# Warnings in the program's own code fail the build here.
bash scripts/build.sh -DRENDO_WERROR=ON "$@"
# The database tests also go through a real server; stop it however the run ends.
trap 'bash scripts/fbserver.sh stop' EXIT
bash scripts/fbserver.sh start
# Three jobs a core: the suite mostly waits (servers that stop answering,
# killed rebuilds, windows on a display), so the waits overlap. TEST_JOBS
# sets another count.
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"${TEST_JOBS:-$(($(nproc) * 3))}"
# The package: made, linted, installed, compared with the build tree, removed.
# After the tests, so that the installed programs are never there while they run.
BUILD_DIR="${BUILD_DIR:-build}" bash scripts/package-check.sh
BUILD_DIR="${BUILD_DIR:-build}" bash scripts/office-server-check.sh
# The core and the batch program for Windows, their pure tests under Wine.
bash scripts/build-windows.sh
