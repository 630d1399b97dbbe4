#!/usr/bin/env bash
# Runs the workstation benchmark on a release build. It starts a PostgreSQL server of its
# own (tests/pg_server.sh, a Unix socket in /tmp, commits flushed) and stops it at the end.
# Arguments go to the benchmark, for instance
#   bench/run_workstation_bench.sh --benchmark_filter='workstations:16/'
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRELO_BENCH=ON -DBRELO_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target workstation_bench
"$build/bench/workstation_bench" "$@"
