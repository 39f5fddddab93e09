#!/usr/bin/env bash
# Runs a command on a desktop of its own: a 1366x768 X server, the openbox window manager and a tray panel
# that reserves the screen's top edge, with Qt's screen scale set to the first argument.
#   desktop-session.sh SCALE COMMAND [ARGUMENTS...]
set -euo pipefail
scale="$1"
shift

pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$workdir"
}
workdir="$(mktemp -d)"
trap cleanup EXIT

# The server picks a free display number and writes it to the pipe once it accepts clients.
mkfifo "$workdir/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 number <"$workdir/display" || { echo "The X server did not start:" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"

wait_for() { # what, command...
    local what="$1" n
    shift
    for ((n = 0; n < 100; n++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "$what did not start" >&2
    exit 1
}

openbox --config-file /dev/null >"$workdir/openbox.log" 2>&1 &
pids+=($!)
wait_for "The window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
    --SetDockType true --SetPartialStrut true --transparent false --tint 0x404040 >"$workdir/trayer.log" 2>&1 &
pids+=($!)
wait_for "The tray panel" sh -c 'xprop -root _NET_WORKAREA | grep -q "= 0, 24,"'

export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" QT_AUTO_SCREEN_SCALE_FACTOR=0 QT_ENABLE_HIGHDPI_SCALING=1
status=0
"$@" || status=$?
exit "$status"
