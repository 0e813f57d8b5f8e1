#!/bin/sh
# Runs a Windows test program under Wine told to report Windows 11 (the Version value of
# Wine's own key, win11, makes RtlGetVersion give build 22000), in a Wine prefix of its own
# that also holds Windows' default accent colour, which every Windows 11 has: Qt then draws
# with Windows 11's style.
# Usage: on_windows_11.sh RUN_WITH_WINE LIBRARY_PREFIX PROGRAM [ARGUMENT...]
set -eu
run_with_wine=$1 library_prefix=$2
shift 2
work=$(mktemp -d)
export WINEPREFIX="$work/wine"
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
here=$(dirname "$(realpath "$0")")
"$here/wine_setting.sh" "$run_with_wine" "$library_prefix" 'HKCU\Software\Wine' Version win11
# Windows' default accent, blue 0078D4, stored as AABBGGRR.
"$here/wine_setting.sh" "$run_with_wine" "$library_prefix" 'HKCU\Software\Microsoft\Windows\DWM' \
    AccentColor 4292114432
status=0
"$run_with_wine" "$library_prefix" "$@" || status=$?
exit $status
