#!/usr/bin/env bash
# Builds the benchmark harness in Release, installs the peer it is compared with, runs every case and
# prints one table. Arguments go to the harness (e.g. --benchmark_filter=insert).
# TARVIK_BENCH_BUILD_DIR: build folder (default build-bench); TARVIK_BENCH_DATA: keep the generated
# accounts there between runs (default: made afresh in a temporary folder).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BUILD="${TARVIK_BENCH_BUILD_DIR:-$ROOT/build-bench}"
PACKAGES+=(keepassxc)
install_packages
TARVIK_BUILD_TYPE=Release build -DBUILD_TESTING=OFF -DTARVIK_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
"$BUILD/bench/tarvik_bench" "$@"
