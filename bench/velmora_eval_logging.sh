#!/bin/sh
# Times 2,000 short formulas evaluated in one velmora-eval run over the template definitions,
# with and without logging: the best elapsed time of five runs each, and their ratio. A run
# syncs the log at most once a second and before it ends.
#   bench/velmora_eval_logging.sh [path/to/velmora-eval]
set -e
eval_program="$(realpath "${1:-build/velmora-eval}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The template definitions, written by the program's own code (built beside velmora-eval).
"$(dirname "$eval_program")/write_definitions_template" "$work"
awk 'BEGIN { for (i = 0; i < 2000; i++) printf "%d+1\n", i }' \
    >"$work/formulas"

# Best elapsed nanoseconds of five runs of velmora-eval with arguments "$@", the log emptied
# before each.
best_of_five() {
    best=""
    for run in 1 2 3 4 5; do
        : >"$work/JOURNALISATION.TXT"
        start=$(date +%s%N)
        (cd "$work" && "$eval_program" "$@" <formulas >/dev/null)
        end=$(date +%s%N)
        elapsed=$((end - start))
        if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
    done
    echo "$best"
}

unlogged=$(best_of_five --no-log)
logged=$(best_of_five)
records=$(wc -l <"$work/JOURNALISATION.TXT")
awk -v u="$unlogged" -v l="$logged" -v r="$records" 'BEGIN {
    printf "2,000 evaluations in one run: %.4f s unlogged, %.4f s logged (%d records), %.1f times\n",
        u / 1e9, l / 1e9, r, l / u }'

# What the window adds to each logged evaluation: one record of 20 bytes appended and synced,
# against the same appended without the sync; 100 of each through dd, the best of five.
best_append_time() {
    best=""
    for run in 1 2 3 4 5; do
        : >"$work/appended"
        start=$(date +%s%N)
        for i in $(seq 100); do
            printf '%019d\n' "$i" | dd of="$work/appended" oflag=append conv=notrunc "$@" \
                status=none
        done
        end=$(date +%s%N)
        elapsed=$((end - start))
        if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
    done
    echo "$best"
}
unsynced=$(best_append_time)
synced=$(best_append_time conv=fdatasync)
awk -v u="$unsynced" -v s="$synced" 'BEGIN {
    printf "one record synced on this disk, as the window syncs each: %.2f ms more than unsynced\n",
        (s - u) / 100 / 1e6 }'
