#!/usr/bin/env bash
# Starts the real program on a virtual X server, waits until its main window
# "無題 - Ordinaut" is mapped, closes it through its File menu and checks it ended cleanly.
set -euo pipefail
program="$1"
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    "$0" &
    pid=$!
    window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --onlyvisible --name "^無題 - Ordinaut$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "main window never appeared" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    xdotool windowfocus --sync "$window"
    xdotool key --window "$window" alt+f
    sleep 0.3
    xdotool key x
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "program did not end after File > Exit" >&2
        kill "$pid"
        exit 1
    fi
    wait "$pid"
' "$program"
