#!/bin/sh
# Under Wine, on a virtual X server with a window manager (openbox), the calculator opened with
# "Afficher l'appli en premier plan" on: "Éditer les variables et fonctions personnalisées"
# opens Notepad above it, the calculator leaving the topmost band while it waits, and once
# Notepad is closed the calculator is back in that band, above the others. The stacking is
# read from the window manager (xprop, from x11-utils).
# Usage: velmora_editor_above_wine.sh PATH/TO/velmora.exe RUNNER...
# The window is found by its title, VELMORA_WINDOW_TITLE in the environment (CMake gives it).
set -eu
velmora=$(realpath "$1")
shift
title=${VELMORA_WINDOW_TITLE:?the title of the window, which CTest gives}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Concurrent xvfb-run -a calls may pick the same display number: start from a pseudo-random one.
env -u QT_QPA_PLATFORM xvfb-run -a -n $((100 + $$ % 300)) -s '-screen 0 1280x1024x24' sh -c '
    set -eu
    velmora=$1 title=$2
    shift 2
    fail() {
        echo "$*" >&2
        exit 1
    }
    # The window named exactly $1, or nothing, within about a minute.
    find_window() {
        tries=0
        while [ $tries -lt 600 ]; do
            found=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
            [ -n "$found" ] && { echo "$found"; return; }
            sleep 0.1
            tries=$((tries + 1))
        done
    }
    # The managed windows from the lowest to the highest.
    stacking() {
        for window in $(xprop -root _NET_CLIENT_LIST_STACKING | sed "s/^[^#]*# //; s/,/ /g"); do
            xprop -id "$window" WM_NAME | sed "s/^[^\"]*\"//; s/\"\$//"
        done
    }
    above() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
    editor_on_top() { [ "$(stacking | tail -n 1)" = "VARIABLES.TXT - Notepad" ]; }
    # Whether the command holds within ten seconds: the window manager answers in its time.
    soon() {
        tries=0
        until "$@"; do
            tries=$((tries + 1))
            [ $tries -lt 100 ] || return 1
            sleep 0.1
        done
    }

    openbox >/dev/null 2>&1 &
    manager=$!
    "$@" "$velmora" >/dev/null 2>&1 &
    program=$!
    trap "kill $program $manager 2>/dev/null || true" EXIT
    calculator=$(find_window "$title")
    [ -n "$calculator" ] || fail "no window titled \"$title\" appeared"
    soon above "$calculator" || fail "the calculator did not start above the other windows"

    # Into the formula box, then to the edit button: eleven controls on, the disabled buttons
    # left out.
    xdotool mousemove --window "$calculator" 300 50 click 1
    sleep 0.3
    xdotool key --delay 80 ctrl+Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    editor=$(find_window "VARIABLES.TXT - Notepad")
    [ -n "$editor" ] || fail "Notepad did not open VARIABLES.TXT"
    soon editor_on_top ||
        fail "Notepad opened under the calculator; stacking from the lowest: $(stacking)"
    ! above "$calculator" || fail "the calculator stayed above the others while Notepad ran"
    echo "Notepad opened above the calculator"

    xdotool windowactivate --sync "$editor" key --clearmodifiers alt+F4
    soon above "$calculator" || fail "the calculator did not come back above the others"
    echo "once Notepad was closed the calculator was above the others again"
' editor_above "$velmora" "$title" "$@"
