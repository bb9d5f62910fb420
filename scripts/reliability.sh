#!/usr/bin/env bash
# The full reliability runs of docs/reliability.md, on the default build (build/default):
#   the preference store under 1,000 SIGKILLs, and 10,000 loads of "Gameplay" and "MainMenu" in turn.
# The test suite runs both in short (20 kills, 40 loads). Usage: scripts/reliability.sh [kills|soak]...
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
[ $# -gt 0 ] || set -- kills soak
for run in "$@"; do
    case "$run" in
    kills)
        echo "== preference store: 1000 kills"
        "$build/prefs_crash_safety" --kills 1000 --seed 1
        ;;
    soak)
        echo "== soak: 10000 loads"
        CITYDRIVE_NAV_CACHE="$build/nav-cache" "$build/scene_soak" --loads 10000
        ;;
    *) echo "reliability: unknown run $run (kills, soak)" >&2; exit 2 ;;
    esac
done
