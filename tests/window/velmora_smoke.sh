#!/bin/sh
# Starts the real program on a virtual X server (xvfb-run, from the package xvfb) in an
# empty directory, waits for its window to appear under its title (read back with
# xwininfo, from x11-utils), checks that MEMOIRE.TXT was created, then closes it.
# Usage: velmora_smoke.sh PATH/TO/velmora [SCREENSHOT [RUNNER...]]
# RUNNER, such as Wine, starts the program when it is not built for this system. With
# ImageMagick's import at hand, a picture of the screen is kept in SCREENSHOT.
set -eu

velmora=$(realpath "$1")
screenshot=${2:-}
[ $# -ge 2 ] && shift 2 || shift 1
title='Velmora v1.1beta du 26/10/2024'
work=$(mktemp -d)
errors=$(mktemp)
trap 'rm -rf "$work" "$errors"' EXIT

# Exit status 0: the window appeared; 1: it did not; 2: no X server could be reached.
start_on_virtual_display() {
    # Concurrent xvfb-run -a calls may pick the same display number: start from a
    # pseudo-random one.
    env -u QT_QPA_PLATFORM xvfb-run -a -n $((100 + $$ % 300)) -s "-screen 0 1024x768x24" sh -c '
        velmora=$1 title=$2 errors=$3 screenshot=$4
        shift 4
        "$@" "$velmora" 2>"$errors" &
        pid=$!
        tries=0
        while [ $tries -lt 600 ]; do
            if xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\""; then
                if [ -n "$screenshot" ] && command -v import >/dev/null; then
                    sleep 2  # let the window paint itself
                    import -window root "$screenshot" || true
                fi
                kill $pid
                wait $pid 2>/dev/null || true
                exit 0
            fi
            kill -0 $pid 2>/dev/null || break
            sleep 0.05
            tries=$((tries + 1))
        done
        kill $pid 2>/dev/null || true
        wait $pid 2>/dev/null || true
        if grep -q "could not connect to display" "$errors"; then exit 2; fi
        exit 1
    ' smoke "$velmora" "$title" "$errors" "$screenshot" "$@"
}

cd "$work"
attempt=1
while :; do
    status=0
    start_on_virtual_display || status=$?
    [ $status -eq 2 ] && [ $attempt -lt 3 ] || break
    attempt=$((attempt + 1))
done
if [ $status -ne 0 ]; then
    echo "no window titled \"$title\" appeared" >&2
    cat "$errors" >&2
    exit 1
fi

[ -f "$work/MEMOIRE.TXT" ] || { echo "MEMOIRE.TXT was not created" >&2; exit 1; }
[ ! -s "$work/MEMOIRE.TXT" ] || { echo "MEMOIRE.TXT is not empty" >&2; exit 1; }
echo "window \"$title\" appeared; MEMOIRE.TXT created"
