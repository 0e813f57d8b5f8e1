#!/bin/sh
# Starts the real program on a virtual X server in an empty directory (photograph_window.sh),
# checks that MEMOIRE.TXT was created, turns always-on-top off from the keyboard and evaluates
# from the keyboard, then computes a long result (xdotool) and takes a screenshot of the
# window, where the blue link of the bottom row must still be inside the window.
# Usage: velmora_smoke.sh PATH/TO/velmora SCREENSHOT.png [RUNNER...]
# The window is found by its title, VELMORA_WINDOW_TITLE in the environment (CMake gives it).
# RUNNER, such as Wine, starts the program when it is not built for this system.
set -eu

here=$(dirname "$(realpath "$0")")
velmora=$(realpath "$1")
screenshot=$(realpath "$2")
shift 2
title=${VELMORA_WINDOW_TITLE:?the title of the window, which CTest gives}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Into the formula box; always-on-top turned off (Ctrl+Tab leaves the box, the option is the
# third); back into the box, where 2+3 is evaluated with Ctrl+Enter: the window kept the
# keyboard through the change. Then both display options off and 10^400 evaluated in place of
# 2+3: 401 digits. The log lines tell that the results are there.
keys='
    wait_for_record() {
        tries=0
        while [ $tries -lt 100 ] && ! grep -qs "$1" JOURNALISATION.TXT; do
            sleep 0.05
            tries=$((tries + 1))
        done
    }
    xdotool mousemove --window "$window" 300 50 click 1
    xdotool key --delay 60 ctrl+Tab Tab Tab space
    sleep 0.5
    xdotool key --delay 60 shift+Tab shift+Tab shift+Tab
    xdotool type --delay 30 "2+3"
    xdotool key ctrl+Return
    wait_for_record "^2+3 = 5"
    xdotool key --delay 60 ctrl+Tab space Tab space shift+Tab shift+Tab ctrl+a
    xdotool type --delay 30 "10^400"
    xdotool key ctrl+Return
    wait_for_record "^10^400 = 1"'
cd "$work"
"$here/photograph_window.sh" "$title" "$keys" "$screenshot" "$velmora" "$@"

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
