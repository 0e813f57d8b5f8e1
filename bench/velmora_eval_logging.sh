#!/bin/sh
# Times 2,000 short formulas evaluated in one velmora-eval run over the template definitions,
# with and without logging: the best elapsed time of five runs each, and their ratio. A run
# syncs the log at most once a second and before it ends. Then one formula, logged and not:
# the difference is what one record costs with its sync on this disk, as in the window,
# which syncs each record.
#   bench/velmora_eval_logging.sh [path/to/velmora-eval]
set -e
eval_program="$(realpath "${1:-build/velmora-eval}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%s\n' "' Ce fichier contient les variables et fonctions" "TxTVA_TN=20%" \
    "TxTVA_TR=TxTVA_TN/2" "Calcul_TTC[Base;Taux]=Base*(1+Taux)" "FonctionA[x]=x^2" \
    "FonctionB[y]=FonctionA[y]+10" >"$work/VARIABLES.TXT"
awk 'BEGIN { for (i = 0; i < 2000; i++) printf "%d+1\n", i }' \
    >"$work/formulas"

# Best elapsed nanoseconds of five runs of velmora-eval with arguments "$@", reading the
# file $input, the log emptied before each.
input=formulas
best_of_five() {
    best=""
    for run in 1 2 3 4 5; do
        : >"$work/JOURNALISATION.TXT"
        start=$(date +%s%N)
        (cd "$work" && "$eval_program" "$@" <"$input" >/dev/null)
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

echo "1+1" >"$work/one_formula"
input=one_formula
one_unlogged=$(best_of_five --no-log)
one_logged=$(best_of_five)
awk -v u="$one_unlogged" -v l="$one_logged" 'BEGIN {
    printf "one evaluation: %.2f ms unlogged, %.2f ms logged and synced (%.2f ms more)\n",
        u / 1e6, l / 1e6, (l - u) / 1e6 }'
