#!/usr/bin/env bash
# Installs what is missing, builds Tarvik and starts it. Started through sudo, it builds as root and starts the
# program as the user who called sudo, in that user's session: the browser does not run as root.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build -DBUILD_TESTING=OFF
# The program replaces this script, so the build is handed over before it starts.
give_build_to_caller

PROGRAM="$BUILD/src/app/tarvik"
if [ "$(id -u)" -ne 0 ] || [ -z "${SUDO_USER:-}" ] || [ "$SUDO_USER" = root ]; then
    exec "$PROGRAM" "$@"
fi

if ! sudo -u "$SUDO_USER" test -x "$PROGRAM"; then
    echo "$SUDO_USER cannot run $PROGRAM: keep the sources where $SUDO_USER can read them, or start" \
        "scripts/run.sh as $SUDO_USER." >&2
    exit 1
fi

user_home="$(getent passwd "$SUDO_USER" | cut -d: -f6)"
runtime_dir="/run/user/$(id -u "$SUDO_USER")"
session=(HOME="$user_home" USER="$SUDO_USER" LOGNAME="$SUDO_USER")
[ -d "$runtime_dir" ] && session+=(XDG_RUNTIME_DIR="$runtime_dir")
[ -S "$runtime_dir/bus" ] && session+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime_dir/bus")
for name in DISPLAY XAUTHORITY WAYLAND_DISPLAY LANG LANGUAGE LC_ALL XDG_CURRENT_DESKTOP XDG_SESSION_TYPE; do
    [ -n "${!name:-}" ] && session+=("$name=${!name}")
done
exec sudo -u "$SUDO_USER" env "${session[@]}" "$PROGRAM" "$@"
