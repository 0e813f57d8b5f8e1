#!/bin/sh
# Starts the real program on a virtual X server (xvfb-run, from the package xvfb) in an
# empty directory, waits for its window to appear under its title (read back with
# xwininfo, from x11-utils), checks that MEMOIRE.TXT was created, then computes a long
# result from the keyboard (xdotool) and takes a screenshot of the window (import, from
# imagemagick), where the blue link of the bottom row must still be inside the window;
# then turns always-on-top off from the keyboard and evaluates again from the keyboard.
# Usage: velmora_smoke.sh PATH/TO/velmora SCREENSHOT.png [RUNNER...]
# RUNNER, such as Wine, starts the program when it is not built for this system.
set -eu

velmora=$(realpath "$1")
screenshot=$(realpath "$2")
shift 2
title='Velmora v1.1beta du 26/10/2024'
work=$(mktemp -d)
errors=$(mktemp)
trap 'rm -rf "$work" "$errors"' EXIT

# Exit status 0: the window appeared and was photographed; 1: it did not appear; 2: no X
# server could be reached.
start_on_virtual_display() {
    # Concurrent xvfb-run -a calls may pick the same display number: start from a
    # pseudo-random one.
    env -u QT_QPA_PLATFORM xvfb-run -a -n $((100 + $$ % 300)) -s '-screen 0 1280x1024x24' sh -c '
        velmora=$1 title=$2 errors=$3 screenshot=$4
        shift 4
        "$@" "$velmora" 2>"$errors" &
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
            # Into the formula box; both display options off (Ctrl+Tab leaves the box);
            # back into the box; 10^400 evaluated with Ctrl+Enter: 401 digits.
            xdotool mousemove --window "$window" 300 50 click 1
            xdotool key --delay 60 ctrl+Tab space Tab space shift+Tab shift+Tab
            xdotool type --delay 30 "10^400"
            xdotool key ctrl+Return
            # The log line tells that the result is there; then one more repaint.
            tries=0
            while [ $tries -lt 100 ] && ! grep -qs "^10^400 = 1" JOURNALISATION.TXT; do
                sleep 0.05
                tries=$((tries + 1))
            done
            sleep 0.3
            import -window "$window" "$screenshot"
            # Always-on-top turned off from the keyboard; back into the box with Shift+Tab,
            # where 2+3 replaces the formula and is evaluated: the window kept the keyboard
            # through the change.
            xdotool key --delay 60 ctrl+Tab Tab Tab space
            sleep 0.5
            xdotool key --delay 60 shift+Tab shift+Tab shift+Tab ctrl+a
            xdotool type --delay 30 "2+3"
            xdotool key ctrl+Return
            tries=0
            while [ $tries -lt 100 ] && ! grep -qs "^2+3 = 5" JOURNALISATION.TXT; do
                sleep 0.05
                tries=$((tries + 1))
            done
        fi
        kill $pid 2>/dev/null || true
        wait $pid 2>/dev/null || true
        [ $shown = yes ] && exit 0
        if grep -q "could not connect to display" "$errors"; then exit 2; fi
        exit 1
    ' smoke "$velmora" "$title" "$errors" "$screenshot" "$@"
}

cd "$work"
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

[ -f "$work/MEMOIRE.TXT" ] || { echo "MEMOIRE.TXT was not created" >&2; exit 1; }
[ ! -s "$work/MEMOIRE.TXT" ] || { echo "MEMOIRE.TXT is not empty" >&2; exit 1; }
echo "window \"$title\" appeared; MEMOIRE.TXT created"

# The evaluation was logged: the keys reached the window and the result was computed.
grep -q "^10^400 = 1" "$work/JOURNALISATION.TXT" ||
    { echo "10^400 was not evaluated from the keyboard" >&2; exit 1; }

grep -q "^2+3 = 5" "$work/JOURNALISATION.TXT" ||
    { echo "the keys did not reach the formula box after always-on-top was turned off" >&2; exit 1; }
echo "after always-on-top was turned off the formula box still had the keyboard"

# The link is the only pure blue drawn in the window; its lowest pixel row must lie inside
# the window and below its middle.
[ -s "$screenshot" ] || { echo "no screenshot was taken" >&2; exit 1; }
height=$(identify -format '%h' "$screenshot")
link_rows=$(convert "$screenshot" -depth 8 txt:- | grep -iE '#0000FF(FF)? ' |
    sed -E 's/^[0-9]+,([0-9]+):.*/\1/' | sort -n | uniq)
[ -n "$link_rows" ] || { echo "the link is not in the window ($screenshot)" >&2; exit 1; }
lowest=$(echo "$link_rows" | tail -n 1)
highest=$(echo "$link_rows" | head -n 1)
if [ "$lowest" -ge $((height - 1)) ] || [ "$highest" -le $((height / 2)) ]; then
    echo "the link's row is not in the lower part of the window ($screenshot)" >&2
    exit 1
fi
echo "after 10^400 the link's row is inside the window (rows $highest-$lowest of $height)"
