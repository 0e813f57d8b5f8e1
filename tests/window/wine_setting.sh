#!/bin/sh
# Sets one registry value in the Wine prefix that WINEPREFIX names: a number as a DWORD, any
# other value as a string. Three tries: the first programs of a new prefix were once refused
# their start on a busy machine.
# Usage: wine_setting.sh RUN_WITH_WINE LIBRARY_PREFIX KEY NAME VALUE
set -eu
run_with_wine=$1 library_prefix=$2 key=$3 name=$4 value=$5
case $value in
*[!0-9]*) type=REG_SZ ;;
*) type=REG_DWORD ;;
esac
tries=0
until env -u DISPLAY "$run_with_wine" "$library_prefix" reg add "$key" /v "$name" /t $type \
    /d "$value" /f >/dev/null; do
    tries=$((tries + 1))
    [ $tries -lt 3 ] || { echo "reg add $key $name failed" >&2; exit 1; }
    sleep 1
done
