#!/usr/bin/env bash
# Builds the reader fuzz targets (build-fuzz, clang, libFuzzer with ASan and
# UBSan) and runs them side by side for a given time.
#
# Usage: bench/fuzz/run.sh [SECONDS] [ground|dimacs ...]
#   SECONDS     time per target (default 300)
#   KEEP_GOING=1  start the fuzzer again after a crash, timeout or
#                 out-of-memory and collect every finding, instead of
#                 stopping at the first one
#   FUZZ_OUT=DIR  work folder in place of bench/out/fuzz
#   DORV_FUZZ_MAX_NUMBER=N  skip inputs holding a number above N (to look
#                 past a known fault of large numbers)
# Each target works in bench/out/fuzz/<target>/: its growing corpus in
# corpus/ (seeded from bench/fuzz/corpus/<target>), findings (crash-*,
# timeout-*, oom-*) next to it, the log in fuzz.log.  A finding is replayed
# with build-fuzz/fuzz_<target> FILE.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
out=${FUZZ_OUT:-$root/bench/out/fuzz}
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ground dimacs)

cmake -S . -B build-fuzz -DDORV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz -j6 >/dev/null

# A malformed input leaves behind what the reader had built when its error
# ended the run (the programs end there); such leaks are not findings.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# One target for the given seconds; with KEEP_GOING libFuzzer is started
# again after each finding until the time is used up (each finding keeps its
# own artifact and its log in fuzz.log).
run_target() {
    local t=$1 end=$(( $(date +%s) + seconds )) left status=0
    local fuzzer=$root/build-fuzz/fuzz_$t
    : >fuzz.log
    while :; do
        left=$(( end - $(date +%s) ))
        [ "$left" -gt 0 ] || break
        if "$fuzzer" corpus "$root/bench/fuzz/corpus/$t" -dict="$root/bench/fuzz/$t.dict" \
            -max_len=8192 -timeout=10 -rss_limit_mb=1024 -detect_leaks=0 -max_total_time="$left" \
            -print_final_stats=1 >>fuzz.log 2>&1; then
            break
        fi
        status=1
        [ "${KEEP_GOING:-0}" = 1 ] || break
    done
    return $status
}

pids=()
for t in "${targets[@]}"; do
    work=$out/$t
    mkdir -p "$work/corpus"
    (cd "$work" && run_target "$t") &
    pids+=($!)
    echo "fuzz_$t: pid $!, log $work/fuzz.log"
done
status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "fuzz_${targets[$i]}: no finding in ${seconds}s"
    else
        status=1
        echo "fuzz_${targets[$i]}: finding(s), see $out/${targets[$i]}/"
    fi
done
exit $status
