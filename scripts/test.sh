#!/usr/bin/env bash
# Installs what is missing, builds Tarvik with its tests and the benchmark harness (not run here), and runs
# every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build -DBUILD_TESTING=ON -DTARVIK_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
cd "$BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
