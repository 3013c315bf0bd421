#!/usr/bin/env bash
# Fresh machine to running program: installs what is missing, builds, starts Tarvelo on the
# virtual board (libVexlorCom.so beside the executable).
#
# The first start builds only the program and the two libraries it loads, and shows the build's
# progress; scripts/test.sh builds the rest. Later starts build only when a source changed, and
# quietly: the build's output goes to a log that is shown only when the build fails. Settings:
# TARVELO_BUILD_DIR (default build), TARVELO_JOBS (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
build_dir=${TARVELO_BUILD_DIR:-build}
log="$build_dir/run-build.log"

# Passes the build's lines through as they come, and says that the build goes on when none
# came for 5 s (one step can take that long on a busy machine).
progress() {
  local line started=$SECONDS status
  while :; do
    IFS= read -r -t 5 line && status=0 || status=$?
    if [ "$status" -eq 0 ]; then
      printf '%s\n' "$line"
    elif [ "$status" -gt 128 ]; then
      [ -z "$line" ] || printf '%s\n' "$line"
      echo "Tarvelo: still building ($((SECONDS - started)) s)"
    else
      [ -z "$line" ] || printf '%s\n' "$line"
      return 0
    fi
  done
}

if [ ! -f "$build_dir/build.ninja" ]; then
  # First start: only the program and the two libraries it loads (tarvelo depends on both);
  # the tests, benchmarks and fuzz replays are left to scripts/test.sh. Ninja prints a line as
  # each step ends.
  echo "Tarvelo: first build of the program and its two libraries (log: $log)"
  mkdir -p "$build_dir"
  if ! bash scripts/build.sh tarvelo 2>&1 | tee "$log" | progress; then
    echo "Tarvelo: the build failed (log: $log)"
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
