#!/bin/sh
# The window under Wine as Windows' settings ask for it, each case in a Wine prefix of its own
# holding its registry values: dark with the app mode dark (AppsUseLightTheme = 0), with and
# without an accent colour, light with it light (1), and at 150 % (LogPixels = 144) 1.5 times
# as large as at 100 %; light and dark again with Wine telling the program it runs on Windows
# 11 (Version = win11) and with an accent colour, where Qt draws with Windows 11's style.
# VELMORA_THEME_PICTURES names a folder to keep the pictures in. The window is photographed on
# a virtual X server (photograph_window.sh); its mean lightness and its size are read from the
# pictures (identify and convert, from imagemagick).
# Usage: velmora_theme_wine.sh PATH/TO/velmora.exe RUN_WITH_WINE LIBRARY_PREFIX
# The window is found by its title, VELMORA_WINDOW_TITLE in the environment (CMake gives it).
set -eu
here=$(dirname "$(realpath "$0")")
velmora=$(realpath "$1")
run_with_wine=$2 library_prefix=$3
title=${VELMORA_WINDOW_TITLE:?the title of the window, which CTest gives}
work=$(mktemp -d)
cleanup() {
    for prefix in "$work"/wine-*; do
        if [ -d "$prefix" ]; then WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "$*" >&2
    exit 1
}

personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
desktop='HKCU\Control Panel\Desktop'
dwm='HKCU\Software\Microsoft\Windows\DWM'
wine='HKCU\Software\Wine'

# photograph CASE [KEY VALUE_NAME VALUE]...: the window started in an empty folder, in a
# fresh prefix holding those values (a number as a DWORD, any other as a string),
# photographed as $work/CASE.png.
photograph() {
    name=$1
    shift
    export WINEPREFIX="$work/wine-$name"
    while [ $# -gt 0 ]; do
        "$here/wine_setting.sh" "$run_with_wine" "$library_prefix" "$1" "$2" "$3" ||
            fail "$name: reg add $1 $2 failed"
        shift 3
    done
    mkdir "$work/$name"
    (cd "$work/$name" && "$here/photograph_window.sh" "$title" "" "$work/$name.png" \
        "$velmora" "$run_with_wine" "$library_prefix") || fail "$name: no window"
    WINEPREFIX="$work/wine-$name" wineserver -k 2>/dev/null || true
    unset WINEPREFIX
}
lightness() { convert "$work/$1.png" -colorspace Gray -format '%[fx:mean]' info:; }
size() { identify -format '%w %h' "$work/$1.png"; }
# below A B: whether the decimal A is less than B.
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

photograph light "$personalize" AppsUseLightTheme 1
# Wine has no accent colour, with which Qt's dark palette draws links black on dark grey: the
# program's own palette is taken. With Windows' default accent (blue, 0078D4, stored as
# AABBGGRR, 0xFFD47800) Qt's own dark palette is readable, and taken.
photograph dark "$personalize" AppsUseLightTheme 0
photograph dark_accent "$personalize" AppsUseLightTheme 0 "$dwm" AccentColor 4292114432
photograph scaled "$personalize" AppsUseLightTheme 1 "$desktop" LogPixels 144
# Every Windows 11 has an accent colour, the default one here.
photograph windows_11_light "$wine" Version win11 "$personalize" AppsUseLightTheme 1 \
    "$dwm" AccentColor 4292114432
photograph windows_11_dark "$wine" Version win11 "$personalize" AppsUseLightTheme 0 \
    "$dwm" AccentColor 4292114432
if [ -n "${VELMORA_THEME_PICTURES:-}" ]; then cp "$work"/*.png "$VELMORA_THEME_PICTURES"/; fi

light=$(lightness light) dark=$(lightness dark) dark_accent=$(lightness dark_accent)
light_11=$(lightness windows_11_light) dark_11=$(lightness windows_11_dark)
echo "mean lightness: $light light, $dark dark, $dark_accent dark with an accent colour;" \
    "Windows 11: $light_11 light, $dark_11 dark"
below 0.7 "$light" || fail "the window is not light with AppsUseLightTheme = 1: $light"
below "$dark" 0.3 || fail "the window is not dark with AppsUseLightTheme = 0: $dark"
below "$dark_accent" 0.3 ||
    fail "the window is not dark with AppsUseLightTheme = 0 and an accent colour: $dark_accent"
below 0.7 "$light_11" || fail "on Windows 11 the window is not light: $light_11"
below "$dark_11" 0.3 || fail "on Windows 11 the window is not dark: $dark_11"

read -r width height <<SIZE
$(size light)
SIZE
[ "$(size dark)" = "$width $height" ] ||
    fail "the dark window is $(size dark), the light one $width $height"
read -r scaled_width scaled_height <<SIZE
$(size scaled)
SIZE
echo "window: $width x $height at 96 dpi, $scaled_width x $scaled_height at 144 dpi"
# Within two pixels of 1.5 times, for the rounding of each side.
for pair in "$width $scaled_width" "$height $scaled_height"; do
    set -- $pair
    awk -v one="$1" -v scaled="$2" 'BEGIN { d = scaled - 1.5 * one; exit !(d <= 2 && d >= -2) }' ||
        fail "at 144 dpi the window is $scaled_width x $scaled_height, not 1.5 times $width x $height"
done
