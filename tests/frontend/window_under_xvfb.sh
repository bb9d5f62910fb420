#!/usr/bin/env bash
# Opens the real game window on a virtual X display, plays a few seconds of the game recording the
# session, expects a clean exit, and replays the recording headless. Skipped (exit 77) where
# xvfb-run is not installed.
# Usage: window_under_xvfb.sh CITYDRIVE CONTENT_DIR WORK_DIR
set -euo pipefail
game="$1" content="$2" work="$3"

if ! command -v xvfb-run >/dev/null; then
    echo "window test skipped: xvfb-run is not installed (Debian package xvfb)"
    exit 77
fi
mkdir -p "$work"
rm -f "$work/prefs.sqlite3"*
log="$work/window.log"
status=0
env -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" play --content "$content" --prefs "$work/prefs.sqlite3" --seconds 3 --record "$work/session.scenario" \
    >"$log" 2>&1 || status=$?
cat "$log"
if [ "$status" -ne 0 ]; then
    echo "window test: citydrive exited with $status" >&2
    exit 1
fi
grep -q "^play: in a window" "$log" || { echo "window test: the game did not open its window" >&2; exit 1; }
grep -q "^play: done after" "$log" || { echo "window test: the game did not finish its run" >&2; exit 1; }
grep -q "^load FirstLoading$" "$work/session.scenario" && grep -q "^advance [0-9]* frames$" "$work/session.scenario" ||
    { echo "window test: the recording holds no session" >&2; exit 1; }
"$game" scenario --content "$content" "$work/session.scenario" ||
    { echo "window test: the recorded session did not replay" >&2; exit 1; }
