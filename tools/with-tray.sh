#!/usr/bin/env bash
# Runs a command with the tray host trayer on the current X display, then stops the tray host.
set -u
trayer --edge top --align right --widthtype pixel --width 200 --height 32 --SetDockType true \
    >/dev/null 2>&1 &
tray=$!
# Wait until the tray host has claimed the notification-area selection.
for _ in $(seq 50); do
    if command -v xdotool >/dev/null && xdotool search --class trayer >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
"$@"
rc=$?
kill "$tray" 2>/dev/null
wait "$tray" 2>/dev/null
exit $rc
