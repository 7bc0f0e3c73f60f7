#!/usr/bin/env bash
# Runs a command with the tray host trayer on the current X display, then stops the tray host.
# The tray host's process id is kept in the file named by LUNARO_TRAY_PIDFILE, so that a test may
# restart it (writing the new id there); the one named there at the end is stopped.
set -u
LUNARO_TRAY_PIDFILE=$(mktemp "${TMPDIR:-/tmp}/lunaro-tray.XXXXXX")
export LUNARO_TRAY_PIDFILE
trayer --edge top --align right --widthtype pixel --width 200 --height 32 --SetDockType true \
    >/dev/null 2>&1 &
tray=$!
echo "$tray" >"$LUNARO_TRAY_PIDFILE"
# Wait until the tray host has claimed the notification-area selection.
for _ in $(seq 50); do
    if command -v xdotool >/dev/null && xdotool search --class trayer >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
"$@"
rc=$?
current=$(cat "$LUNARO_TRAY_PIDFILE" 2>/dev/null)
if [ -n "$current" ] && [ "$current" != "$tray" ]; then
    kill "$current" 2>/dev/null
fi
kill "$tray" 2>/dev/null
wait "$tray" 2>/dev/null
rm -f "$LUNARO_TRAY_PIDFILE"
exit $rc
