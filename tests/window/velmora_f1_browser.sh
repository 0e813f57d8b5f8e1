#!/bin/sh
# F1 for real: the calculator on a virtual X server, F1 pressed in its formula box, and the
# desktop's browser must show the guide's page of the formula language, "Le langage des
# formules — Guide de Velmora", from the guide beside the program.
# Usage: velmora_f1_browser.sh VELMORA
# Exit status 77 (skipped) where xdg-open or a browser for HTML pages is missing.
set -eu
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
command -v xdg-open >/dev/null || { echo "no xdg-open"; exit 77; }
handler=$(xdg-mime query default text/html 2>/dev/null || true)
[ -n "$handler" ] || { echo "no browser for text/html"; exit 77; }
work=$(mktemp -d)
# The browser ends with the virtual X server, a moment after it: its files go once it has.
clean_up() {
    status=$?
    tries=0
    until rm -rf "$work" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || break
        sleep 0.1
    done
    exit $status
}
trap clean_up EXIT
cd "$work"
# Chromium refuses to start as root unless its sandbox is turned off, which only its command
# line does: as root, the browser for HTML pages is that command, through the desktop's own
# settings (users are not root and keep their browser as it is).
if [ "$(id -u)" -eq 0 ] && [ "$handler" = chromium.desktop ]; then
    export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
    mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
    cat > "$XDG_DATA_HOME/applications/chromium-as-root.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Chromium
Exec=/usr/bin/chromium --no-sandbox --user-data-dir=$work/browser --no-first-run --disable-background-networking --disable-component-update --disable-sync %U
MimeType=text/html;
ENTRY
    printf '[Default Applications]\ntext/html=chromium-as-root.desktop\n' \
        > "$XDG_CONFIG_HOME/mimeapps.list"
fi
export HOME="$work"
keys='
    xdotool mousemove --window "$window" 300 50 click 1
    xdotool key F1
    tries=0
    until xdotool search --name "Le langage des formules" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 300 ] || break
        sleep 0.1
    done
    xdotool search --name "Le langage des formules" > "$PWD/browser-windows" || true'
"$here/photograph_window.sh" "${VELMORA_WINDOW_TITLE:-Velmora v1.1beta du 26/10/2024}" "$keys" \
    "$work/window.png" "$program"
if [ ! -s "$work/browser-windows" ]; then
    echo "F1 opened no browser window on the guide ($handler)" >&2
    exit 1
fi
echo "F1 opened the guide's page of the formula language in $handler"
