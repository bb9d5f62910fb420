#!/usr/bin/env bash
# Builds the game and starts it: the game window where a display exists, otherwise a headless
# autoplay run that prints its progress. Arguments, when given, go to the game as they stand
# (for example `./run.sh scenario content/scenarios/first_drive.json`).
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

if [ $# -gt 0 ]; then
    exec "$game" "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$game"
else
    echo "run: no display found, starting a headless autoplay run"
    exec "$game" autoplay
fi
