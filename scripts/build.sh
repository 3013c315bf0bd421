#!/usr/bin/env bash
# Configures and builds everything (program, libraries, tests, benchmarks) in ./build, or only
# the targets named as arguments (with what they depend on).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TARVELO_BUILD_DIR:-build}
jobs=${TARVELO_JOBS:-$(nproc)}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${TARVELO_BUILD_TYPE:-RelWithDebInfo} \
      -DTARVELO_WERROR=${TARVELO_WERROR:-ON}
# When the globbed file list changes, CMake rewrites a target's moc settings but its moc step may
# still look up to date; drop its stamp so that it scans the sources again.
find "$build_dir" -path '*_autogen/timestamp' 2>/dev/null | while read -r stamp; do
  target_dir=$(dirname "$stamp")
  info="$(dirname "$target_dir")/CMakeFiles/$(basename "$target_dir").dir/AutogenInfo.json"
  if [ -f "$info" ] && [ "$info" -nt "$stamp" ]; then rm -f "$stamp"; fi
done
cmake --build "$build_dir" -j "$jobs" ${1:+--target "$@"}
