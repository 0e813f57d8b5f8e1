#!/bin/sh
# Times build/velmora-eval on large inputs, each in a working directory holding only its
# VARIABLES.TXT: CPU time, peak resident memory, and the start of the result line.
#   bench/velmora_eval_timing.sh [path/to/velmora-eval]
set -e
eval_program="$(realpath "${1:-build/velmora-eval}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs velmora-eval in directory $1 with arguments $3..., standard input from file $2.
timed() {
    directory="$1"
    input="$2"
    shift 2
    (cd "$directory" && /usr/bin/time -f "  %U s user + %S s system, %M KB resident" \
        "$eval_program" --no-log "$@" <"$input" 2>"$work/time" | cut -c1-120) || true
    cat "$work/time"
}

for count in 100000 10000; do
    mkdir "$work/sum$count"
    awk -v count="$count" 'BEGIN {
        l = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"; s = "S="
        for (i = 0; i < count; i++) {
            n = substr(l, int(i / 2704) % 52 + 1, 1) substr(l, int(i / 52) % 52 + 1, 1) substr(l, i % 52 + 1, 1)
            print n "=1"; s = s (i ? "+" : "") n
        }
        print s }' >"$work/sum$count/VARIABLES.TXT"
    echo "1+1" >"$work/sum$count/formula"
    echo "$count variables and their sum; 1+1:"
    timed "$work/sum$count" "$work/sum$count/formula"
done

mkdir "$work/naming"
awk 'BEGIN { for (i = 0; i < 10000; i++) printf "v%05d=1\n", i }' >"$work/naming/VARIABLES.TXT"
awk 'BEGIN { for (i = 0; i < 10000; i++) printf "%sv%05d", (i ? "+" : ""), i; print "" }' \
    >"$work/naming/formula"
echo "a formula naming 10,000 variables:"
timed "$work/naming" "$work/naming/formula"

mkdir "$work/tree"
awk 'BEGIN {
    for (i = 0; i < 1000; i++) printf "v%05d=1\n", i
    for (l = 0; l < 10; l++) printf "T%d[x]=T%d[x]+T%d[x]\n", l, l + 1, l + 1
    printf "T10[x]=L[x]+L[x]\nL[x]=x"
    for (i = 0; i < 1000; i++) printf "+v%05d", i
    print "" }' >"$work/tree/VARIABLES.TXT"
echo "T0[1]" >"$work/tree/formula"
echo "2,048 calls of a function naming 1,000 variables:"
timed "$work/tree" "$work/tree/formula"

mkdir "$work/huge"
echo "F[x]=1" >"$work/huge/VARIABLES.TXT"
awk 'BEGIN { printf "F[9**104700]"; for (i = 1; i < 76000; i++) printf "+F[9**104700]"; print "" }' \
    >"$work/huge/formula"
echo "76,000 calls with arguments of 100,000 digits:"
timed "$work/huge" "$work/huge/formula"

mkdir "$work/json"
awk 'BEGIN { printf "{\"formula\":\""; for (i = 0; i < 1000000; i++) printf ")"; print "\"}" }' \
    >"$work/json/request"
echo "--json, a formula of a megabyte of ')': response size in bytes, then the time"
(cd "$work/json" && /usr/bin/time -f "  %U s user + %S s system, %M KB resident" \
    "$eval_program" --json <request 2>"$work/time" | wc -c)
cat "$work/time"

mkdir "$work/mixed"
# The template definitions, written by the program's own code (built beside velmora-eval).
"$(dirname "$eval_program")/write_definitions_template" "$work/mixed"
awk 'BEGIN {
    split("Calcul_TTC[100;TxTVA_TN]|1,5*2|2^10|FonctionB[3]|(1+2|ABS[RC[16]-10]|1/0|50%5|" \
          "RSP_FS[1000;2;100;10;100;0,2;0,25]|TxTVA_TR*1000|7\\2|Inconnue[1]", f, "|")
    for (i = 0; i < 20000; i++) {
        g = f[i % 12 + 1]; gsub(/\\/, "\\\\", g)
        printf "{\"formula\":\"%s\",\"logging\":false}\n", g
    } }' >"$work/mixed/requests"
echo "--json, 20,000 mixed short formulas over the template definitions:"
(cd "$work/mixed" && /usr/bin/time -f "  %U s user + %S s system, %e s elapsed, %M KB resident" \
    "$eval_program" --json <requests 2>"$work/time" | grep -c '"line"')
cat "$work/time"

mkdir "$work/overlong"
awk 'BEGIN { for (i = 0; i < 50000000; i++) printf "1+"; print "1"; print "2+3" }' \
    >"$work/overlong/line"
echo "a line of 100 MB, then 2+3:"
timed "$work/overlong" "$work/overlong/line"
awk 'BEGIN { printf "{\"formula\":\""; for (i = 0; i < 25000000; i++) printf "1+";
             print "1\"}"; print "{\"formula\":\"2+3\"}" }' >"$work/overlong/requests"
echo "--json, a request of 50 MB, then 2+3:"
(cd "$work/overlong" && /usr/bin/time -f "  %U s user + %S s system, %M KB resident" \
    "$eval_program" --json <requests 2>"$work/time" | cut -c1-120)
cat "$work/time"
