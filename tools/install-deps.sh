#!/bin/sh
# Installs the Debian packages that building and testing need, and only those
# that are missing (nothing is downloaded when everything is in place).
#   tools/install-deps.sh         the test suite: CMake, a C++20 compiler, GoogleTest
#   tools/install-deps.sh --all   also benchmarks, the fuzz target's compiler,
#                                 Doxygen and the benchmarks' optional peer
# On a system without dpkg it names what to install and leaves the rest to
# CMake: a test build without GoogleTest registers no tests, and the test
# command's `ctest --no-tests=error` then fails.
set -eu

pkgs="cmake g++ make libgtest-dev"
if [ "${1:-}" = "--all" ]; then
  pkgs="$pkgs pkg-config libbenchmark-dev libboost-dev clang libclang-rt-14-dev doxygen"
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--all]" >&2
  exit 2
fi

if ! command -v dpkg >/dev/null 2>&1; then
  echo "install-deps: not a Debian system; please install: $pkgs" >&2
  exit 0
fi

need=""
for p in $pkgs; do
  dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
[ -z "$need" ] && exit 0

echo "install-deps: installing$need"
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "install-deps: need root (or sudo) to install:$need" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $need
