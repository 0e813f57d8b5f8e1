#!/bin/sh
# Starts a program on a virtual X server (xvfb-run, from the package xvfb) in the current
# directory, waits for its window to appear under TITLE (read back with xwininfo, from
# x11-utils), runs the shell commands ACTIONS with $window set to the window's id (xdotool
# acts on it), then takes a screenshot of the window (import, from imagemagick) and ends the
# program.
# Usage: photograph_window.sh TITLE ACTIONS SCREENSHOT.png PROGRAM [RUNNER...]
# RUNNER, such as Wine, starts the program when it is not built for this system.
# Exit status 0: the window appeared and was photographed; 1: it did not appear, the program's
# errors are shown.
set -eu
title=$1 actions=$2 screenshot=$3 program=$4
shift 4
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# Exit status 0: photographed; 1: no window; 2: no X server could be reached.
start_on_virtual_display() {
    # Concurrent xvfb-run -a calls may pick the same display number: start from a
    # pseudo-random one.
    env -u QT_QPA_PLATFORM xvfb-run -a -n $((100 + $$ % 300)) -s '-screen 0 1280x1024x24' sh -c '
        program=$1 title=$2 errors=$3 screenshot=$4 actions=$5
        shift 5
        "$@" "$program" 2>"$errors" &
        pid=$!
        tries=0
        shown=no
        # Up to two minutes: Wine may first have to set up its prefix, or wait for the Wine
        # of another window.
        while [ $tries -lt 2400 ]; do
            if xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\""; then shown=yes; break; fi
            kill -0 $pid 2>/dev/null || break
            sleep 0.05
            tries=$((tries + 1))
        done
        if [ $shown = yes ]; then
            window=$(xdotool search --name "^$title\$" | head -n 1)
            xdotool windowfocus --sync "$window"
            sleep 0.3
            eval "$actions"
            sleep 0.3
            import -window "$window" "$screenshot"
        fi
        kill $pid 2>/dev/null || true
        wait $pid 2>/dev/null || true
        [ $shown = yes ] && exit 0
        if grep -q "could not connect to display" "$errors"; then exit 2; fi
        exit 1
    ' photograph "$program" "$title" "$errors" "$screenshot" "$actions" "$@"
}

attempt=1
while :; do
    status=0
    start_on_virtual_display "$@" || status=$?
    [ $status -eq 2 ] && [ $attempt -lt 3 ] || break
    attempt=$((attempt + 1))
done
if [ $status -ne 0 ]; then
    echo "no window titled \"$title\" appeared" >&2
    cat "$errors" >&2
    exit 1
fi
