#!/usr/bin/env bash
# Fresh machine to full test run: installs what is missing, builds everything, runs every suite
# (window suites on the offscreen platform) through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
bash scripts/build.sh
build_dir=${TARVELO_BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "${TARVELO_JOBS:-$(nproc)}" --timeout 600
