#!/usr/bin/env bash
# Configures and builds everything (program, libraries, tests, benchmarks) in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TARVELO_BUILD_DIR:-build}
jobs=${TARVELO_JOBS:-$(nproc)}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${TARVELO_BUILD_TYPE:-RelWithDebInfo} \
      -DTARVELO_WERROR=${TARVELO_WERROR:-ON}
cmake --build "$build_dir" -j "$jobs"
