#!/bin/sh
# Kills velmora-eval at each call of each system call that changes the disk during a save, a
# save in a folder that takes no new file, a log record, a repair of the log at start-up and
# a first start (strace's fault injection), and checks the working files after every kill:
# MEMOIRE.TXT holds the former slots or the new ones, never an empty or mixed file; the log
# holds the former records and at most the new one, whole, once the next start has repaired
# it; the next save leaves no copy of a killed save behind.
#   tests/posix/kill_at_each_system_call.sh path/to/velmora-eval
# Exit status 77 (skipped) without strace.
set -u
eval_program=$(realpath "$1")
command -v strace >/dev/null || { echo "skipped: strace is not installed"; exit 77; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
folder="$work/folder"
failures=0
kills=0
changing_calls="write pwrite64 ftruncate fdatasync fsync rename renameat renameat2 linkat
unlink unlinkat fchmod fchown flock"

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# Runs velmora-eval in $folder with the arguments "$@", as $run_as when set (a user the
# folder refuses new files), killed at call number $n of the system call $call. True when
# the kill happened, false when the program ended before that call.
run_killed() {
    # Through a shell of its own, which tells of the kill on an error output thrown away. A
    # sanitized build's leak check cannot run under strace, and is not what is tested here.
    ASAN_OPTIONS=detect_leaks=0 \
        sh -c 'cd "$1" && shift && exec "$@"' killed "$folder" $run_as strace -f -qq -o /dev/null \
        -e trace="$call" -e inject="$call":signal=SIGKILL:when="$n" "$eval_program" "$@" \
        >/dev/null 2>&1 </dev/null
    [ $? -eq 137 ]
}

# Kills "$@" at each changing call in turn, after `prepare` made the folder, then runs
# `check` (which names the kill it checks in its failures).
kill_everywhere() {
    for call in $changing_calls; do
        n=1
        while [ $n -le 300 ]; do
            prepare
            run_killed "$@" || break
            kills=$((kills + 1))
            check "$call #$n"
            n=$((n + 1))
        done
    done
}

# The first five lines of a memory file, and whether the lines after them are empty.
slots_of() { head -n 5 "$1"; tail -n +6 "$1" | grep -q . && echo "(lines after the slots)"; }

# A save: MEMOIRE.TXT the former file or the new one; the next save leaves no copy.
former_memory='1\n2222222222\n3\n4\n5\n'
saved_memory='1\n7\n3\n4\n5\n'
make_memory_folder() {
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$folder" && mkdir "$folder" && printf "$former_memory" >"$folder/MEMOIRE.TXT"
}
prepare() { make_memory_folder; }
check() {
    memory=$(cat "$folder/MEMOIRE.TXT")
    [ "$memory" = "$(printf "$former_memory")" ] || [ "$memory" = "$(printf "$saved_memory")" ] ||
        fail "save killed at $1: MEMOIRE.TXT is '$memory'"
    (cd "$folder" && "$eval_program" --no-log --save-to-memory 4 -- 9 >/dev/null) ||
        fail "save after a kill at $1"
    left=$(ls "$folder" | grep -v '^MEMOIRE\.TXT$')
    [ -z "$left" ] || fail "save killed at $1 left: $left"
}
run_as=""
kill_everywhere --no-log --save-to-memory 2 -- 7

# The same save in a folder that takes no new file: written in place, the file still reads
# as the former slots or the new ones. Root passes by any mode, so root acts as nobody.
prepare_writable_files_only() {
    make_memory_folder
    chmod 666 "$folder/MEMOIRE.TXT" && chmod 555 "$folder"
}
check_in_place() {
    slots=$(slots_of "$folder/MEMOIRE.TXT")
    [ "$slots" = "$(printf "$former_memory")" ] || [ "$slots" = "$(printf "$saved_memory")" ] ||
        fail "save in place killed at $1: MEMOIRE.TXT reads '$slots'"
}
[ "$(id -u)" -eq 0 ] && run_as="setpriv --reuid=65534 --regid=65534 --clear-groups"
prepare() { prepare_writable_files_only; }
check() { check_in_place "$@"; }
chmod 755 "$work"
kill_everywhere --no-log --save-to-memory 2 -- 7
run_as=""

# A record: after the next start the log is the former records, with the new one at most.
former_log='1/4 = 0,25\n'
logged='1/4 = 0,25\n(4+\n5)*2 = 18\n'
prepare() {
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$folder" && mkdir "$folder" && printf "$former_log" >"$folder/JOURNALISATION.TXT"
}
check() {
    (cd "$folder" && "$eval_program" --no-log </dev/null >/dev/null) || fail "start after $1"
    log=$(od -c "$folder/JOURNALISATION.TXT")
    [ "$log" = "$(printf "$former_log" | od -c)" ] || [ "$log" = "$(printf "$logged" | od -c)" ] ||
        fail "record killed at $1: the log is $log"
}
kill_everywhere "$(printf '(4+\n5)*2')"

# A repair at start-up of a record torn by a kill (its note beside it) and of a NUL tail left
# by a power cut: after the next start the log is the former records.
torn_record='(4+\n5)*2 = 18\n'
for tail in torn nul; do
    prepare() {
        chmod -R u+w "$work" 2>/dev/null
        rm -rf "$folder" && mkdir "$folder"
        if [ "$tail" = torn ]; then
            printf "$former_log(4+" >"$folder/JOURNALISATION.TXT"
            printf "11 14\n$torn_record" >"$folder/JOURNALISATION.TXT.append"
        else
            printf "$former_log" >"$folder/JOURNALISATION.TXT"
            head -c 14 /dev/zero >>"$folder/JOURNALISATION.TXT"
        fi
    }
    check() {
        (cd "$folder" && "$eval_program" --no-log </dev/null >/dev/null) || fail "start after $1"
        log=$(od -c "$folder/JOURNALISATION.TXT")
        [ "$log" = "$(printf "$former_log" | od -c)" ] ||
            fail "repair of a $tail tail killed at $1: the log is $log"
    }
    kill_everywhere --no-log
done

# A first start with a save: no file, an empty one, or the saved one.
prepare() {
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$folder" && mkdir "$folder"
}
check() {
    memory=$(cat "$folder/MEMOIRE.TXT" 2>/dev/null)
    [ -z "$memory" ] || [ "$memory" = "$(printf '5\n\n\n\n\n')" ] ||
        fail "first start killed at $1: MEMOIRE.TXT is '$memory'"
    (cd "$folder" && "$eval_program" --no-log --save-to-memory 4 -- 9 >/dev/null) ||
        fail "save after a first start killed at $1"
}
kill_everywhere --no-log --save-to-memory 1 -- 5

echo "$kills kills: $((kills - failures)) passed, $failures failed"
[ "$failures" -eq 0 ] && [ "$kills" -gt 0 ]
