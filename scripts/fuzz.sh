#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang 14 with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each over its seed corpus in fuzz/corpus/TARGET.
#
#   scripts/fuzz.sh [--seconds S | --runs N] [TARGET...]
#
# --seconds S (5 by default) gives each target S seconds; --runs N gives it N executions. The inputs a
# run finds worth keeping go to build/fuzz/corpus/TARGET (the seeds in the tree stay as they are), a
# crash or sanitizer report to build/fuzz/artifacts/, and the run stops with libFuzzer's exit code.
# Each target's last lines (executions, speed, peak memory) are printed.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=5)
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(scene_file_fuzz scenario_script_fuzz prefs_store_fuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${FUZZ_JOBS:-$(nproc)}"

mkdir -p build/fuzz/artifacts
for target in "${targets[@]}"; do
    seeds="fuzz/corpus/${target%_fuzz}"
    grown="build/fuzz/corpus/${target%_fuzz}"
    mkdir -p "$grown"
    options=()
    [ -f "fuzz/${target%_fuzz}.dict" ] && options+=(-dict="fuzz/${target%_fuzz}.dict")
    # Scenario files are short; long inputs only slow the parser's runs down.
    [ "$target" = scenario_script_fuzz ] && options+=(-max_len=2048)
    echo "== $target"
    log="build/fuzz/$target.log"
    status=0
    "build/fuzz/fuzz/$target" "${limit[@]}" "${options[@]}" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="build/fuzz/artifacts/$target-" "$grown" "$seeds" >"$log" 2>&1 || status=$?
    grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|Done)' "$log" || true
    if [ $status -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "fuzz: $target stopped with status $status (log: $log)" >&2
        exit $status
    fi
done
