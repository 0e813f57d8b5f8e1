#!/bin/sh
# velmora-eval on 20,000 short formulas from standard input over the template definitions,
# with --no-log, against the engine's own time for them: that of the benchmark with the
# definitions read once. CPU times (user + system), the best of five runs.
#   bench/velmora_eval_short_formulas.sh [path/to/velmora-eval] [path/to/working_files_bench]
set -e
eval_program="$(realpath "${1:-build/velmora-eval}")"
bench_program="$(realpath "${2:-build/working_files_bench}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%s\n' "' Ce fichier contient les variables et fonctions" "TxTVA_TN=20%" \
    "TxTVA_TR=TxTVA_TN/2" "Calcul_TTC[Base;Taux]=Base*(1+Taux)" "FonctionA[x]=x^2" \
    "FonctionB[y]=FonctionA[y]+10" >"$work/VARIABLES.TXT"
: >"$work/MEMOIRE.TXT"
# Files written a while ago, as a user's are: files changed within the last two seconds
# are read again at every evaluation.
sleep 3
# The five formulas of the benchmark, in turn.
awk 'BEGIN { split("Calcul_TTC[100;TxTVA_TN]|1,5*2|FonctionB[3]|TxTVA_TR*1000|ABS[RC[16]-10]", f, "|")
             for (i = 0; i < 20000; i++) print f[i % 5 + 1] }' >"$work/formulas"

# bash's time gives user and system times to the millisecond (GNU time's, to the hundredth).
best=""
for run in 1 2 3 4 5; do
    (cd "$work" && bash -c 'TIMEFORMAT="%3U %3S"; time "$0" --no-log <formulas >/dev/null' \
        "$eval_program") 2>"$work/time" || true
    seconds=$(awk '{ print $1 + $2 }' "$work/time")
    best=$(awk -v a="$seconds" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
done

# CPU time per formula of the benchmark, in microseconds (its csv's cpu_time column).
engine_us=$("$bench_program" --benchmark_filter='short_formulas_over_the_template_read_once' \
    --benchmark_format=csv 2>/dev/null | awk -F, '/read_once/ { print $4 }')

awk -v e="$best" -v u="$engine_us" 'BEGIN {
    engine = u * 20000 / 1e6
    printf "20,000 short formulas: velmora-eval %.3f s CPU, the engine alone %.3f s (%.2f us each): %.1f times\n",
        e, engine, u, e / engine }'
