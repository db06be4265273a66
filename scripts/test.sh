#!/usr/bin/env bash
# Builds dorv twice (optimised, and with AddressSanitizer/UBSan) and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDORV_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build && ctest --output-on-failure -j"$jobs")
(cd build-asan && DORV_TEST_QUICK=1 ctest --output-on-failure -j"$jobs")
