#!/usr/bin/env bash
# Runs the xfer4 benchmark on a release build, with Debian's sqlite3 program as its anchor
# (installed when missing). Arguments go to the benchmark, for instance
#   bench/run_xfer_bench.sh --benchmark_filter='/10000/'
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if ! command -v sqlite3 >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq sqlite3
fi
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRELO_BENCH=ON -DBRELO_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target xfer_bench
"$build/bench/xfer_bench" "$@"
