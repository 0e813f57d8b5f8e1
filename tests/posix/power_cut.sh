#!/bin/sh
# A power cut one second after velmora-eval reported a log record and a memory save done:
# on an ext4 file system of a loop device made here, the backing file is copied as the disk
# stands, the copy checked by e2fsck as a restart would, and the files read from it. Both
# must be there. Root only, and only where a loop device can be had; else skipped (77)
# with the reason.
#   tests/posix/power_cut.sh path/to/velmora-eval
set -u
eval_program=$(realpath "$1")
skip() {
    echo "skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "only root can mount a loop device"
for tool in mkfs.ext4 e2fsck debugfs mount umount; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
work=$(mktemp -d)
mounted=""
trap '[ -n "$mounted" ] && umount "$work/mounted"; rm -rf "$work"' EXIT
truncate -s 16M "$work/disk" && mkfs.ext4 -q -F "$work/disk" >/dev/null 2>&1 ||
    skip "mkfs.ext4 cannot make the file system"
mkdir "$work/mounted"
mount -o loop "$work/disk" "$work/mounted" 2>"$work/mount-error" ||
    skip "no loop device: $(cat "$work/mount-error")"
mounted=yes
folder="$work/mounted"

# The files as they were before, on the disk.
printf '1\n2\n3\n4\n5\n' >"$folder/MEMOIRE.TXT"
printf '1/4 = 0,25\n' >"$folder/JOURNALISATION.TXT"
sync
(cd "$folder" && "$eval_program" "$(printf '(4+\n5)*2')" >/dev/null &&
    "$eval_program" --no-log --save-to-memory 2 -- 7 >/dev/null) ||
    { echo "FAILED: velmora-eval did not report success"; exit 1; }
sleep 1
cp --sparse=always "$work/disk" "$work/after-the-cut"
e2fsck -fy "$work/after-the-cut" >/dev/null 2>&1
[ $? -le 1 ] || { echo "FAILED: e2fsck could not repair the disk after the cut"; exit 1; }

on_disk() { debugfs -R "cat /$1" "$work/after-the-cut" 2>/dev/null | od -c; }
failures=0
[ "$(on_disk JOURNALISATION.TXT)" = "$(printf '1/4 = 0,25\n(4+\n5)*2 = 18\n' | od -c)" ] ||
    { echo "FAILED: the record is not on the disk: $(on_disk JOURNALISATION.TXT)"; failures=1; }
[ "$(on_disk MEMOIRE.TXT)" = "$(printf '1\n7\n3\n4\n5\n' | od -c)" ] ||
    { echo "FAILED: the save is not on the disk: $(on_disk MEMOIRE.TXT)"; failures=$((failures + 1)); }
echo "power cut: $((2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
