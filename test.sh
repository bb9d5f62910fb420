#!/usr/bin/env bash
# Builds the default preset and runs every test: all test binaries through ctest, then, once the
# game executable exists, a check of every scene file and a smoke run of every scenario file.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"
ctest --preset default --no-tests=error

game=build/default/citydrive
if [ ! -x "$game" ]; then
    echo "test: the game is not built yet ($game does not exist): scene check and scenario runs skipped"
    exit 0
fi

"$game" check-scenes

shopt -s nullglob
scenarios=(content/scenarios/*.scenario)
if [ ${#scenarios[@]} -eq 0 ]; then
    echo "test: no scenario files under content/scenarios/"
    exit 0
fi
mkdir -p build/default/scenarios
for scenario in "${scenarios[@]}"; do
    out="build/default/scenarios/$(basename "$scenario" .scenario).out"
    if ! "$game" scenario "$scenario" >"$out" 2>&1; then
        echo "test: scenario $scenario failed; its output:" >&2
        cat "$out" >&2
        exit 1
    fi
    echo "test: scenario $scenario ran ($(wc -l <"$out") lines of output in $out)"
done
