#!/usr/bin/env bash
# Fresh machine to running program: installs what is missing, builds, starts Tarvelo on the
# virtual board (libVexlorCom.so beside the executable).
#
# Later starts build only when a source changed, and quietly: the build's output goes to a log
# that is shown only when the build fails. Settings: TARVELO_BUILD_DIR (default build),
# TARVELO_JOBS (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
build_dir=${TARVELO_BUILD_DIR:-build}
log="$build_dir/run-build.log"

if [ ! -f "$build_dir/build.ninja" ]; then
  # First start: the whole tree (libraries, tests, benchmarks) as build.sh makes it.
  echo "Tarvelo: first build, this takes a few minutes (log: $log)"
  mkdir -p "$build_dir"
  if ! bash scripts/build.sh >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
else
  # The program and the two libraries it loads by name (tarvelo depends on both). Ninja does
  # nothing when no source changed, and CMake re-runs by itself only when a CMakeLists.txt or a
  # folder's list of sources changed.
  if ! cmake --build "$build_dir" --target tarvelo -j "${TARVELO_JOBS:-$(nproc)}" >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  if grep -q 'Linking' "$log"; then
    echo "Tarvelo: rebuilt after a change (log: $log)"
  fi
fi
exec "$build_dir/bin/tarvelo"
