#!/bin/sh
# velmora-eval.exe reading formulas typed at a Windows console: run under Wine on a pseudo
# terminal (script, from util-linux), which Wine turns into a console, the typed "é" must
# arrive as "é", whatever the console's code page.
#
#   velmora_eval_console.sh RUN_WITH_WINE LIBRARY_PREFIX VELMORA_EVAL_EXE
set -eu
run_with_wine=$(realpath "$1") library_prefix=$2 velmora_eval=$(realpath "$3")
work=$(mktemp -d)
trap 'kill $session 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
mkfifo keys
touch screen
# The console flushes what was typed before Wine set it up: the line is typed again every
# two seconds until an answer shows.
QT_QPA_PLATFORM=offscreen script -qfec \
    "'$run_with_wine' '$library_prefix' '$velmora_eval' --no-log" /dev/null <keys >screen &
session=$!
exec 9>keys
tries=0
until grep -q "Erreur" screen; do
    tries=$((tries + 1))
    if [ $tries -gt 30 ]; then
        echo "no answer from $velmora_eval at the console" >&2
        cat -v screen >&2
        exit 1
    fi
    printf '\303\251+1\r' >&9
    sleep 2
done
exec 9>&-
if ! grep -q "nom inconnu : $(printf '\303\251')" screen; then
    echo "the typed é did not arrive as é:" >&2
    cat -v screen >&2
    exit 1
fi
echo "é typed at the console arrived as é"
