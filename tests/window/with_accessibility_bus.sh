#!/bin/sh
# Runs PROGRAM [ARGUMENTS...] on a session bus of its own that holds the accessibility bus, as
# a desktop does once a screen reader has asked for it, so that a Qt program started with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 has its accessibility on with no screen reader running.
# Both buses end with the program. Exits 77 (skipped), saying why, where they cannot be had.
# Packages (Debian): dbus (dbus-run-session, dbus-send), at-spi2-core.
#
# Usage: with_accessibility_bus.sh PROGRAM [ARGUMENTS...]
if [ -z "${WITH_ACCESSIBILITY_BUS_INSIDE:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "skipped: dbus-run-session is missing"; exit 77; }
    WITH_ACCESSIBILITY_BUS_INSIDE=1 exec dbus-run-session -- "$0" "$@"
fi
# The session bus starts the accessibility bus when first asked for its address.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 || { echo "skipped: no accessibility bus (at-spi2-core)"; exit 77; }
exec "$@"
