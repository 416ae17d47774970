#!/bin/sh
# Builds the function-parser fuzz target with address and undefined-behaviour
# sanitizers (clang) and runs it for a bounded time.
#   tools/run_fuzz.sh [seconds]        (default 60)
# A crashing input is written to fuzz/corpus-work/artifacts/ and the script
# fails; keep such an input under fuzz/regressions/, which the unit tests replay.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${MORVEL_FUZZ_BUILD:-$root/build-fuzz}
work=$root/fuzz/corpus-work

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMORVEL_FUZZ=ON -DMORVEL_SANITIZE=ON \
  -DMORVEL_BUILD_TESTS=OFF -DMORVEL_BUILD_BENCH=OFF -DMORVEL_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j4 --target fparse_fuzz

mkdir -p "$work/corpus" "$work/artifacts"
# new inputs go to the first directory; seeds and kept cases are read only
exec "$build/fuzz/fparse_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict="$root/fuzz/fparse.dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
  "$work/corpus" "$root/fuzz/seeds" "$root/fuzz/regressions"
