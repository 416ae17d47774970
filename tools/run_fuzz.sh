#!/bin/sh
# Builds the fuzz targets with address and undefined-behaviour sanitizers
# (clang) and runs each for a bounded time:
#   fparse_fuzz  the function parser on arbitrary text
#   api_fuzz     the public calls (TDR on densities given as text, DGT and DAU
#                on probability vectors) on arbitrary bytes
#   tools/run_fuzz.sh [seconds] [target...]   (default 60 seconds, every target)
# The runs are reproducible: a fixed seed and a fixed number of inputs per
# target (MORVEL_FUZZ_RUNS overrides it), with the time as an upper bound, so
# that a run that passed here passes on the same code elsewhere; set
# MORVEL_FUZZ_SEED to explore other inputs.
# A failing input is written to fuzz/corpus-work/<target>/artifacts/ and the
# script fails; keep such an input under the target's regressions folder
# (fuzz/regressions/ or fuzz/api_regressions/), which the unit tests replay.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-fparse_fuzz api_fuzz}
build=${MORVEL_FUZZ_BUILD:-$root/build-fuzz}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMORVEL_FUZZ=ON -DMORVEL_SANITIZE=ON \
  -DMORVEL_BUILD_TESTS=OFF -DMORVEL_BUILD_BENCH=OFF -DMORVEL_BUILD_EXAMPLES=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j4 --target $targets

for target in $targets; do
  work=$root/fuzz/corpus-work/$target
  case $target in
  fparse_fuzz) inputs="$root/fuzz/seeds $root/fuzz/regressions" dict="-dict=$root/fuzz/fparse.dict"
    limit=10 runs=${MORVEL_FUZZ_RUNS:-200000} ;;
  # a set-up may legitimately take a while under the sanitizers: a hang
  # still ends the run, and the sweep tests catch hangs exactly
  api_fuzz) inputs="$root/fuzz/api_seeds $root/fuzz/api_regressions" dict= limit=30
    runs=${MORVEL_FUZZ_RUNS:-10000} ;;
  *) echo "unknown fuzz target $target" >&2; exit 2 ;;
  esac
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "+ $target for $seconds s"
  # new inputs go to the first directory; seeds and kept cases are read only
  # shellcheck disable=SC2086
  "$build/fuzz/$target" -seed="${MORVEL_FUZZ_SEED:-1}" -runs="$runs" -max_total_time="$seconds" \
    -timeout="$limit" -rss_limit_mb=2048 $dict \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus" $inputs
done
