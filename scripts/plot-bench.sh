#!/usr/bin/env bash
# The scaling plots in docs/performance.md: runs frame_bench, delayed_steps_bench and
# gameplay_frame_bench pinned to one core with JSON output, keeps each benchmark's fastest repetition,
# writes the tables docs/plots/*.dat and draws them as docs/plots/*.png with gnuplot (Debian package
# gnuplot-nox).
#
#   scripts/plot-bench.sh [BUILD_DIR [PLOT...]]   default build/default and every plot: engine-frame
#                                                  (frame_bench and delayed_steps_bench), gameplay-frame
#   BENCH_CORE picks the core (3)
#
# Without gnuplot the tables are still written, and the script ends with status 3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
shift || true
plots=${*:-engine-frame gameplay-frame}
core=${BENCH_CORE:-3}
out=docs/plots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run PROGRAM [REPETITIONS]
run() {
    echo "running $1 on core $core" >&2
    taskset -c "$core" "$build/$1" --benchmark_repetitions="${2:-10}" --benchmark_enable_random_interleaving=true \
        --benchmark_out="$work/$1.json" --benchmark_out_format=json >"$work/$1.txt" 2>/dev/null
    tail -n 5 "$work/$1.txt" >&2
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

engine_frame_tables() {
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
}

engine_frame_plots() {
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
}

# The gameplay frame: per agent count, the fastest repetition, the cars and walkers it had, and what
# an agent adds over the scene without agents.
gameplay_frame_tables() {
    run gameplay_frame_bench 5
    jq -r '
        [.benchmarks[] | select(.run_type == "iteration" and (.run_name | startswith("BM_GameplayFrame/")))]
        | group_by(.agents)[]
        | (min_by(.cpu_time)) as $best
        | "\($best.agents) \($best.cpu_time * ({"ns": 0.001, "us": 1, "ms": 1000}[$best.time_unit])) \($best.cars) \($best.walking)"' \
        "$work/gameplay_frame_bench.json" | sort -n | awk '
        BEGIN { print "# agents  frame_us  cars  walking  us_per_agent_over_empty_scene  (fastest of 5)" }
        $1 == 0 { empty = $2 }
        { printf "%d %.1f %d %d %s\n", $1, $2, $3, $4, ($1 > 0 ? sprintf("%.2f", ($2 - empty) / $1) : "-") }' \
        >"$out/gameplay_frame_scaling.dat"
    echo "table: $out/gameplay_frame_scaling.dat" >&2
}

gameplay_frame_plots() {
    gnuplot <<GNUPLOT
set terminal png size 800,500
set grid
set key top left
set output "$out/gameplay_frame_scaling.png"
set title "The gameplay frame against agents (two traffic cars for every five pedestrians)"
set xlabel "agents"
set ylabel "microseconds per frame"
set y2label "microseconds per agent over the empty scene"
set y2tics
set yrange [0:*]
set y2range [0:*]
plot "$out/gameplay_frame_scaling.dat" using 1:2 with linespoints title "World::step", \
     "$out/gameplay_frame_scaling.dat" every ::1 using 1:5 axes x1y2 with linespoints title "per agent"
GNUPLOT
    echo "plot: $out/gameplay_frame_scaling.png" >&2
}

for plot in $plots; do
    case $plot in
    engine-frame) engine_frame_tables ;;
    gameplay-frame) gameplay_frame_tables ;;
    *) echo "unknown plot $plot (engine-frame, gameplay-frame)" >&2; exit 2 ;;
    esac
done

if ! command -v gnuplot >/dev/null; then
    echo "gnuplot is not installed (Debian package gnuplot-nox): no PNG drawn" >&2
    exit 3
fi
for plot in $plots; do
    case $plot in
    engine-frame) engine_frame_plots ;;
    gameplay-frame) gameplay_frame_plots ;;
    esac
done
