#!/bin/bash
# A screen-reader user's day with the real window under a real Orca, in French, from the
# keyboard alone, and what Orca said at each step: the results, the formulas Ctrl+Up and
# Ctrl+Down bring back, "Rien à copier", an undone Escape, an editor that cannot be started,
# the empty log opened, the pickers with their entries, an insertion said once, and the
# memory menus said as menus.
#
# Its own small desktop: a virtual X server, a window manager, a session bus with the
# accessibility bus, and Orca with its speech written out. Orca speaks through
# speech-dispatcher, whose "generic" module is given a synthesiser that appends the text to a
# file; Orca's debug log, opened line-buffered, holds each utterance as a "SPEECH OUTPUT" line,
# which is what is read. Every file lives in one temporary folder, removed at the end.
#
# Usage: heard_by_orca.sh PATH/TO/velmora
# Exits 77 (skipped), saying why, where Orca or its desktop cannot be had.
# Packages (Debian): orca speech-dispatcher xvfb openbox dbus-x11 at-spi2-core xdotool
set -uo pipefail

velmora=$(realpath "$1")
# Orca refuses to start beside another Orca of the same user, wherever that one runs: alone
# in a process namespace of its own where the system allows one.
if [ -z "${HEARD_BY_ORCA_ALONE:-}" ] && unshare --pid --fork --mount-proc true 2>/dev/null; then
    HEARD_BY_ORCA_ALONE=1 exec unshare --pid --fork --mount-proc "$0" "$velmora"
fi
for tool in Xvfb openbox dbus-launch xdotool orca speech-dispatcher xprop; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
bus_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$bus_launcher" ] || { echo "skipped: $bus_launcher is not installed"; exit 77; }

state=$(mktemp -d)
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    sleep 0.5
    # The daemons the buses started (the registry, speech-dispatcher and its module) are
    # found by the runtime folder they inherited, which is this run's alone.
    for proc in /proc/[0-9]*; do
        if grep -qz "^XDG_RUNTIME_DIR=$state/run$" "$proc/environ" 2>/dev/null; then
            kill "${proc#/proc/}" 2>/dev/null
        fi
    done
    sleep 0.5
    rm -rf "$state"
}
trap finish EXIT

mkdir -p "$state"/{home/.config/speech-dispatcher/modules,run,orca,work,bin,data/applications}
chmod 700 "$state/run"
export HOME=$state/home XDG_RUNTIME_DIR=$state/run XDG_CONFIG_HOME=$state/home/.config
export XDG_DATA_HOME=$state/data LANG=fr_FR.UTF-8 LANGUAGE=fr
unset XDG_CURRENT_DESKTOP SESSION_MANAGER

# Speech to a file.
cat >"$state/speak" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$state/spoken.txt"
EOF
chmod +x "$state/speak"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/textfile.conf" <<EOF
GenericExecuteSynth "$state/speak \'\$DATA\'"
GenericCmdDependency "sh"
GenericLanguage "fr" "fr" "utf-8"
AddVoice "fr" "MALE1" "fr"
DefaultVoice "fr"
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
Include "/etc/speech-dispatcher/clients/*.conf"
AddModule "textfile" "sd_generic" "textfile.conf"
DefaultModule textfile
LanguageDefaultModule "fr" "textfile"
AudioOutputMethod "alsa"
EOF
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
# Orca writes its debug log through a buffer it never flushes: opened line-buffered here.
cat >"$state/line_buffered_orca.py" <<'EOF'
import builtins, runpy, sys
_open = builtins.open
def _line_buffered(f, mode='r', *a, **k):
    if mode == 'w' and str(f).endswith('orca-debug.log'):
        return _open(f, mode, buffering=1)
    return _open(f, mode, *a, **k)
builtins.open = _line_buffered
sys.argv[0] = '/usr/bin/orca'
runpy.run_path('/usr/bin/orca', run_name='__main__')
EOF

# The desktop's plain-text editor: records the file it is given; the desktop names it for
# text/plain (a stand-in for xdg-mime, which the calculator asks).
cat >"$state/bin/editor" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$state/edited.txt"
EOF
chmod +x "$state/bin/editor"
printf '#!/bin/sh\necho heard-editor.desktop\n' >"$state/bin/xdg-mime"
chmod +x "$state/bin/xdg-mime"
printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=%s %%f\n' "$state/bin/editor" \
    >"$XDG_DATA_HOME/applications/heard-editor.desktop"

# The X server takes the first free display and says which.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 display_number <&"$display_fd" || { echo "skipped: Xvfb did not start"; exit 77; }
export DISPLAY=:$display_number
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.2
done
"$bus_launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 1
/usr/bin/python3 "$state/line_buffered_orca.py" -u "$state/orca" --debug-file="$state/orca-debug.log" \
    >"$state/orca.out" 2>&1 &
pids+=($!)
for _ in $(seq 60); do
    grep -qs "SPEECH OUTPUT" "$state/orca-debug.log" && break
    sleep 0.5
done
grep -qs "SPEECH OUTPUT" "$state/orca-debug.log" || {
    echo "skipped: Orca did not speak (its output: $(tail -3 "$state/orca.out"))"
    exit 77
}

cd "$state/work"
printf 'Calcul_TTC[Base;Taux]=Base*(1+Taux)\nTxTVA_TN=20%%\n' >VARIABLES.TXT
printf '1 = 1\n' >JOURNALISATION.TXT
# CTest runs the window tests offscreen; this one needs the real display.
PATH=$state/bin:$PATH QT_QPA_PLATFORM=xcb "$velmora" >"$state/velmora.log" 2>&1 &
pids+=($!)

# What Orca said since the last look, one utterance a line, the keys it echoes left out.
mark=0
heard() {
    local lines
    lines=$(grep -a -c "" "$state/orca-debug.log")
    tail -n +"$((mark + 1))" "$state/orca-debug.log" | head -n "$((lines - mark))" |
        grep -a "SPEECH OUTPUT:" | sed -E "s/^.*SPEECH OUTPUT: //; s/'? ?\]?\[?\{'established.*$//" |
        sed -E "s/ ?ACSS.*$//; s/^\[?'//; s/'$//" | grep -v -E "^(contrôle|maj|alt) gauche $|^$" ||
        true
    mark=$lines
}
# Presses keys (xdotool names), then waits until Orca has been quiet for a while.
press() {
    heard >/dev/null
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.25
    done
    settle
}
type_text() {
    heard >/dev/null
    xdotool type --delay 60 "$1"
    settle
}
# Orca has been quiet for 1.5 s, or 20 s have gone.
settle() {
    local last=-1 now quiet=0
    for _ in $(seq 40); do
        sleep 0.5
        now=$(grep -a -c "" "$state/orca-debug.log")
        if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
        [ $quiet -ge 3 ] && break
        last=$now
    done
}

failures=0
transcript=""
# step DESCRIPTION KEYS...: the keys pressed and what was heard, for the transcript.
step() {
    local what=$1
    shift
    press "$@"
    said=$(heard)
    transcript+="== $what ($*)"$'\n'"$said"$'\n'
}
expect() {
    if ! grep -qF -- "$1" <<<"$said"; then
        echo "NOT HEARD: $1"
        failures=$((failures + 1))
    fi
}
refuse() {
    if grep -qF -- "$1" <<<"$said"; then
        echo "HEARD, WRONGLY: $1"
        failures=$((failures + 1))
    fi
}
# Exactly `count` utterances hold `text`.
expect_times() {
    local times
    times=$(grep -cF -- "$2" <<<"$said")
    if [ "$times" != "$1" ]; then
        echo "HEARD $times TIMES, NOT $1: $2"
        failures=$((failures + 1))
    fi
}
# Tab from the formula box's next control until Orca names `name`, at most 30 times.
tab_to() {
    local name=$1 tries=0
    press ctrl+Tab
    said=$(heard)
    while ! grep -qF -- "$name" <<<"$said" && [ $tries -lt 30 ]; do
        press Tab
        said=$(heard)
        tries=$((tries + 1))
    done
    transcript+="== Tab to $name"$'\n'"$said"$'\n'
    grep -qF -- "$name" <<<"$said" || { echo "NOT REACHED: $name"; failures=$((failures + 1)); }
}

window=""
for _ in $(seq 60); do
    window=$(xdotool search --name "^Velmora" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "the window did not appear"; cat "$state/velmora.log"; exit 1; }
settle
heard >/dev/null

type_text "1+2"
step "result" ctrl+Return
expect "Résultat : 3"
press ctrl+a
type_text "3*4"
press ctrl+Return ctrl+a
type_text "5-6"
step "history back" ctrl+Up
expect "3*4"
step "history back" ctrl+Up
expect "1+2"
step "history forward" ctrl+Down
expect "3*4"
step "history forward, to the typed formula" ctrl+Down
expect "5-6"

press ctrl+a
type_text "2+*3"
step "error" ctrl+Return
expect "Erreur"
step "copy after an error" ctrl+c
expect "Rien à copier"
step "Escape" Escape
expect "Formule effacée"
step "undo" ctrl+z
expect "2+*3"

chmod -x "$state/bin/editor"
tab_to "Éditer les variables"
step "edit with no editor" space
expect "L'éditeur de texte n'a pas pu être lancé."
chmod +x "$state/bin/editor"

tab_to "Effacer le journal"
step "clear the log" space
expect "Journal effacé"
tab_to "Afficher le journal"
step "show the empty log" space
refuse "n'a pas pu"
grep -qs "JOURNALISATION.TXT" "$state/edited.txt" || {
    echo "the empty log was not opened in the editor"
    failures=$((failures + 1))
}

press ctrl+a
type_text "2*"
tab_to "Fonctions"
expect "liste déroulante"
expect "Calcul_TTC[Base;Taux]"
step "open the function list" Down
expect "Calcul_TTC[Base;Taux]"
step "choose" Return
expect "2*Calcul_TTC[Base;Taux]"
expect_times 1 "Calcul_TTC[Base;Taux]"
# The last result, 12, inserted by Enter on the button: said once, in the box's line.
tab_to "Insérer le dernier résultat"
step "insert the last result" Return
expect "2*Calcul_TTC[Base;Taux]12"
expect_times 1 "12"
# The formula put between brackets by Enter on "Réutiliser le résultat()": said once too.
press ctrl+a
type_text "7-2"
tab_to "Réutiliser le résultat"
step "reuse the formula" Return
expect "(7-2)"
expect_times 1 "7-2"

press ctrl+a
type_text "2+3"
press ctrl+Return
# The memory menus: each read by its name as a menu, then each entry the arrows reach, a
# disabled one with its state; the window's title never read again while a menu is open or
# after the choice; the save and the recall each heard once.
step "save menu" ctrl+m
expect "Enregistrer le résultat dans la mémoire menu"
refuse "Velmora v"
step "first slot" Down
expect "M1 : (Vide)"
refuse "Velmora v"
step "next slot" Down
expect "M2 : (Vide)"
step "save" Return
expect_times 1 "Mémoire 2 : 5"
refuse "Velmora v"
step "recall menu" ctrl+r
expect "Insérer une mémoire menu"
refuse "Velmora v"
step "an empty slot" Down
expect "RM1 : (Vide)"
expect "grisé"
step "the filled slot" Down
expect "RM2 : 5"
refuse "grisé"
step "recall" Return
expect_times 1 "2+35"
expect_times 1 "5"
refuse "Velmora v"

echo "What Orca said:"
printf '%s' "$transcript"
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "every step heard as expected"
