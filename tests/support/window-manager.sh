#!/usr/bin/env bash
# Runs a test program on a virtual X display (WIDTHxHEIGHT) under the openbox window manager, so
# that the window has a real frame: window-manager.sh 1024x768 PROGRAM [ARGS...]
# Exits 77 (skipped) where Xvfb or openbox is not installed or openbox stopped.
set -u
size="$1"
shift
command -v xvfb-run >/dev/null && command -v openbox >/dev/null || exit 77
export KIMLIK_WM_SIZE="$size"
exec xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    openbox >"${TMPDIR:-/tmp}/openbox-$$.log" 2>&1 &
    wm=$!
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
    QT_QPA_PLATFORM=xcb "$@"
    status=$?
    # Without the window manager the test judged nothing.
    kill $wm 2>/dev/null || { echo "openbox stopped during the test"; exit 77; }
    exit $status' bash "$@"
