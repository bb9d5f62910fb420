#!/usr/bin/env bash
# Builds the game and starts it (in a window where a display exists, else headless, printing its
# progress). Arguments, when given, go to the game as they stand (for example `./run.sh scenario content/scenarios/smoke.scenario`).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"

game=build/default/citydrive
if [ ! -x "$game" ]; then
    echo "run: the game is not built yet ($game does not exist)" >&2
    exit 1
fi

exec "$game" "$@"
