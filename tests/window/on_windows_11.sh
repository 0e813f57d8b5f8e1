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
# Windows' default accent, blue 0078D4, stored as AABBGGRR.
for setting in 'HKCU\Software\Wine|Version|REG_SZ|win11' \
    'HKCU\Software\Microsoft\Windows\DWM|AccentColor|REG_DWORD|4292114432'; do
    IFS='|' read -r key name type value <<SETTING
$setting
SETTING
    # Three tries: the first programs of a new prefix were once refused their start on a busy
    # machine.
    tries=0
    until env -u DISPLAY "$run_with_wine" "$library_prefix" reg add "$key" /v "$name" \
        /t "$type" /d "$value" /f >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 3 ] || { echo "reg add $key $name failed" >&2; exit 1; }
        sleep 1
    done
done
status=0
"$run_with_wine" "$library_prefix" "$@" || status=$?
exit $status
