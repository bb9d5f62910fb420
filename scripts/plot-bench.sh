#!/usr/bin/env bash
# The engine frame's scaling plots in docs/performance.md: runs frame_bench and delayed_steps_bench
# pinned to one core with JSON output, keeps each benchmark's fastest repetition, writes the tables
# docs/plots/*.dat and draws them as docs/plots/*.png with gnuplot (Debian package gnuplot-nox).
#
#   scripts/plot-bench.sh [BUILD_DIR]      default build/default; BENCH_CORE picks the core (3)
#
# Without gnuplot the tables are still written, and the script ends with status 3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
core=${BENCH_CORE:-3}
out=docs/plots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
    echo "running $1 on core $core" >&2
    taskset -c "$core" "$build/$1" --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
        --benchmark_out="$work/$1.json" --benchmark_out_format=json >"$work/$1.txt" 2>/dev/null
    tail -n 3 "$work/$1.txt" >&2
}

# "ARG1 ARG2 MICROSECONDS" per benchmark named NAME/ARG1/ARG2, its fastest repetition.
best() {
    jq -r --arg name "$2" '
        [.benchmarks[] | select(.run_type == "iteration" and (.run_name | startswith($name + "/")))]
        | group_by(.run_name)[]
        | (.[0].run_name | split("/")) as $parts
        | (map(.real_time * ({"ns": 0.001, "us": 1, "ms": 1000, "s": 1000000}[.time_unit])) | min) as $us
        | "\($parts[1]) \($parts[2]) \($us)"' "$1" | sort -n -k2 -k1
}

run frame_bench
run delayed_steps_bench

{
    echo "# components  engine_frame_us  plain_loop_us  (no idle components; fastest of 10)"
    join <(best "$work/frame_bench.json" BM_EngineFrame | awk '$2 == 0 {print $1, $3}' | sort -k1,1) \
        <(best "$work/frame_bench.json" BM_PlainLoop | awk '$2 == 0 {print $1, $3}' | sort -k1,1) | sort -n
} >"$out/frame_scaling.dat"
{
    echo "# pending_each  frame_us  (100 timed calls and 100 routine steps due; fastest of 10)"
    best "$work/delayed_steps_bench.json" BM_Frame | awk '$1 == 100 {print $2, $3}'
} >"$out/delayed_steps_scaling.dat"
echo "tables: $out/frame_scaling.dat $out/delayed_steps_scaling.dat" >&2

if ! command -v gnuplot >/dev/null; then
    echo "gnuplot is not installed (Debian package gnuplot-nox): no PNG drawn" >&2
    exit 3
fi
gnuplot <<GNUPLOT
set terminal png size 800,500
set logscale xy
set grid
set key top left
set output "$out/frame_scaling.png"
set title "One frame against component count (each component one per-frame call)"
set xlabel "components"
set ylabel "microseconds per frame"
plot "$out/frame_scaling.dat" using 1:2 with linespoints title "World::step", \
     "$out/frame_scaling.dat" using 1:3 with linespoints title "plain loop of virtual calls"
set output "$out/delayed_steps_scaling.png"
set title "One frame against pending delayed steps (200 due per frame)"
set xlabel "timed calls pending (and as many routines)"
set ylabel "microseconds per frame"
set yrange [1:*]
plot "$out/delayed_steps_scaling.dat" using 1:2 with linespoints title "World::step"
GNUPLOT
echo "plots: $out/frame_scaling.png $out/delayed_steps_scaling.png" >&2
