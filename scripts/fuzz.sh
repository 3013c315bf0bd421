#!/usr/bin/env bash
# Runs one file-reader fuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
#   bash scripts/fuzz.sh <target> [seconds] [libFuzzer options...]
#   target: a file of fuzz/ without .cpp
# The fuzzer starts from the committed corpus (fuzz/corpus/<target>) and keeps what it finds in
# build-fuzz/corpus/<target>; a crash, hang or leak is written to build-fuzz/artifacts/<target>/,
# and so is any input that takes a second or more (reported as "Slowest unit").
# Several targets may run at once: configuring and building are serialised by a lock.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-600}
shift $(($# < 2 ? $# : 2))
build_dir=${TARVELO_FUZZ_DIR:-build-fuzz}

# clang and its libFuzzer runtime are needed only here, not by the normal build.
for p in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$p"
  fi
done

mkdir -p "$build_dir"
(
  flock 9
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_FUZZ=ON -DTARVELO_BUILD_TESTS=OFF \
          -DTARVELO_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$build_dir" --target "fuzz_$target"
) 9>"$build_dir/fuzz.lock"

work="$build_dir/corpus/$target"
artifacts="$build_dir/artifacts/$target"
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$build_dir/bin/fuzz_$target" "$work" "fuzz/corpus/$target" -max_total_time="$seconds" \
     -timeout=20 -report_slow_units=1 -rss_limit_mb=2560 -max_len=65536 \
     -artifact_prefix="$artifacts/" -print_final_stats=1 "$@"
