#!/bin/sh
# Fifty velmora-eval programs saving into one folder's memory and log for 30 seconds, each
# run after run: every save must be done (a save lost to a lock held too long fails its
# run), every record of a saved run must be in the log, and the memory file must hold five
# numbers. Prints the runs, the failures and the longest and median run times.
#   bench/velmora_eval_fifty_writers.sh [path/to/velmora-eval] [WRITERS] [SECONDS]
set -e
eval_program="$(realpath "${1:-build/velmora-eval}")"
writers="${2:-50}"
seconds="${3:-30}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/dossier"

# One writer: runs until the time is up, each run saving into a slot of its own number
# and logging its formula; one line per run: status and elapsed milliseconds.
writer() {
    number=$1
    slot=$((number % 5 + 1))
    end=$(($(date +%s) + seconds))
    run=0
    while [ "$(date +%s)" -lt "$end" ]; do
        run=$((run + 1))
        start=$(date +%s%N)
        status=0
        (cd "$work/dossier" && "$eval_program" --save-to-memory "$slot" "$number*1000+$run" \
            >/dev/null 2>>"$work/errors.$number") || status=$?
        stop=$(date +%s%N)
        echo "$status $(((stop - start) / 1000000)) $number $run"
    done >"$work/runs.$number"
}

i=0
while [ "$i" -lt "$writers" ]; do
    writer "$i" &
    i=$((i + 1))
done
wait

cat "$work"/runs.* >"$work/runs"
runs=$(wc -l <"$work/runs")
failed=$(awk '$1 != 0' "$work/runs" | wc -l)
logged=$(grep -c ' = ' "$work/dossier/JOURNALISATION.TXT" || true)
# Each run logs "N*1000+R = V"; every run that succeeded must have its record.
missing=$(awk '$1 == 0 { print $3 "*1000+" $4 " = " }' "$work/runs" | while read -r record; do
    grep -qF "$record" "$work/dossier/JOURNALISATION.TXT" || echo "$record"
done | wc -l)
numbers=$(grep -cE '^-?[0-9]+(\.[0-9]+)?$' "$work/dossier/MEMOIRE.TXT" || true)
longest=$(sort -k2,2n "$work/runs" | tail -1 | cut -d' ' -f2)
median=$(sort -k2,2n "$work/runs" | awk -v n="$runs" 'NR == int((n + 1) / 2) { print $2 }')
echo "writers: $writers, seconds: $seconds, runs: $runs, failed: $failed"
echo "log records: $logged, saved runs without their record: $missing"
echo "memory slots holding a number: $numbers of 5"
echo "longest run: $longest ms, median run: $median ms"
if [ "$failed" -ne 0 ]; then
    echo "failures:"
    cat "$work"/errors.* | sort | uniq -c | sort -rn | head -5
fi
[ "$failed" -eq 0 ] && [ "$missing" -eq 0 ] && [ "$numbers" -eq 5 ]
