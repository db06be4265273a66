#!/usr/bin/env bash
# Builds dorv three times (optimised; with AddressSanitizer/UBSan by g++; the same by clang, whose
# checks differ; both sanitizer builds with the test schedules) and runs every test in each; then
# builds the readers' fuzz targets (clang, libFuzzer with ASan/UBSan) and runs each once over its
# seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDORV_SANITIZE=ON -DDORV_TEST_SCHEDULES=ON >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build && ctest --output-on-failure -j"$jobs")
(cd build-asan && DORV_TEST_QUICK=1 ctest --output-on-failure -j"$jobs")
cmake -S . -B build-clang-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DDORV_SANITIZE=ON -DDORV_TEST_SCHEDULES=ON >/dev/null
cmake --build build-clang-asan -j"$jobs"
(cd build-clang-asan && DORV_TEST_QUICK=1 ctest --output-on-failure -j"$jobs")
cmake -S . -B build-fuzz -DDORV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz -j"$jobs"
for t in ground dimacs; do
  ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz_$t -runs=0 -artifact_prefix=build-fuzz/ bench/fuzz/corpus/$t
done
