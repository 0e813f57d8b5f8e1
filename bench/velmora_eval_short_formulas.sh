#!/bin/bash
# velmora-eval on the same 20,000 short formulas over the template definitions, in one run
# each: as plain lines (--no-log), as --json requests (without logging), and as plain lines
# logged (JOURNALISATION.TXT emptied before each run), beside the engine's own time for them
# (the benchmark with the definitions read once). Processor time (user + system) and elapsed
# time, the best of RUNS runs each (9 unless set); the ratios are to the plain lines. The log
# is written in the folder of mktemp -d (TMPDIR), whose disk makes the syncs' cost.
#   [RUNS=N] bench/velmora_eval_short_formulas.sh [path/to/velmora-eval] [path/to/working_files_bench]
set -euo pipefail
eval_program="$(realpath "${1:-build/velmora-eval}")"
bench_program="$(realpath "${2:-build/working_files_bench}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The template definitions, written by the program's own code (built beside velmora-eval).
"$(dirname "$eval_program")/write_definitions_template" "$work"
: >"$work/MEMOIRE.TXT"
# Files written a while ago, as a user's are: files changed within the last two seconds
# are read again at every evaluation.
touch -d '1 minute ago' "$work/VARIABLES.TXT" "$work/MEMOIRE.TXT"
# The five formulas of the benchmark, in turn; the same as requests.
awk 'BEGIN { split("Calcul_TTC[100;TxTVA_TN]|1,5*2|FonctionB[3]|TxTVA_TR*1000|ABS[RC[16]-10]", f, "|")
             for (i = 0; i < 20000; i++) print f[i % 5 + 1] }' >"$work/formulas"
awk '{ printf "{\"formula\":\"%s\",\"logging\":false}\n", $0 }' "$work/formulas" >"$work/requests"

runs=${RUNS:-9}

# "CPU ELAPSED" in seconds: the best of $runs runs of velmora-eval with arguments "$2"...,
# standard input from the file $1.
best_of_runs() {
    local input="$1" best_cpu="" best_elapsed=""
    shift
    for _ in $(seq "$runs"); do
        : >"$work/JOURNALISATION.TXT"
        (cd "$work" && TIMEFORMAT="%3U %3S %3R" &&
            { time "$eval_program" "$@" <"$input" >/dev/null; } 2>"$work/time") || true
        read -r user system elapsed <"$work/time"
        best_cpu=$(awk -v a="$user" -v b="$system" -v c="$best_cpu" \
            'BEGIN { print (c == "" || a + b < c) ? a + b : c }')
        best_elapsed=$(awk -v a="$elapsed" -v c="$best_elapsed" \
            'BEGIN { print (c == "" || a < c) ? a : c }')
    done
    echo "$best_cpu $best_elapsed"
}

read -r plain_cpu plain_elapsed <<<"$(best_of_runs "$work/formulas" --no-log)"
read -r json_cpu json_elapsed <<<"$(best_of_runs "$work/requests" --json)"
read -r logged_cpu logged_elapsed <<<"$(best_of_runs "$work/formulas")"
records=$(wc -l <"$work/JOURNALISATION.TXT")

# Processor time per formula of the benchmark, in microseconds (its csv's cpu_time column).
engine_us=$("$bench_program" --benchmark_filter='short_formulas_over_the_template_read_once' \
    --benchmark_format=csv 2>/dev/null | awk -F, '/read_once/ { print $4 }')

awk -v pc="$plain_cpu" -v pe="$plain_elapsed" -v jc="$json_cpu" -v je="$json_elapsed" \
    -v lc="$logged_cpu" -v le="$logged_elapsed" -v r="$records" -v u="$engine_us" \
    -v runs="$runs" 'BEGIN {
    n = 20000
    printf "20,000 short formulas, one velmora-eval run each, best of %d:\n", runs
    printf "%-22s %9s %9s %12s %10s\n", "", "CPU s", "elapsed s", "CPU us each", "CPU ratio"
    printf "%-22s %9.3f %9.3f %12.2f %10.2f\n", "plain lines", pc, pe, pc / n * 1e6, 1
    printf "%-22s %9.3f %9.3f %12.2f %10.2f\n", "JSON requests", jc, je, jc / n * 1e6, jc / pc
    printf "%-22s %9.3f %9.3f %12.2f %10.2f\n", "plain lines, logged", lc, le, lc / n * 1e6, lc / pc
    printf "%-22s %9.3f %9s %12.2f %10.2f\n", "the engine alone", u * n / 1e6, "", u, u * n / 1e6 / pc
    printf "JSON reading and writing: %.2f us a formula, %.2f times the plain path\n",
        (jc - pc) / n * 1e6, (jc - pc) / pc
    printf "a logged run: %.2f times the unlogged one elapsed, %d records\n", le / pe, r }'
