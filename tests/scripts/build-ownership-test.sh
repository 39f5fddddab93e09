#!/usr/bin/env bash
# The build folder that the scripts leave when started through sudo belongs to the user who called sudo,
# whether the build succeeded or failed on the way.
set -uo pipefail
[ "$(id -u)" -eq 0 ] || { echo "needs root, as sudo gives"; exit 77; }
scripts="$(cd "$(dirname "$0")/../../scripts" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
caller=54321

failed=0
for outcome in true false; do
    build="$work/build-$outcome"
    mkdir -p "$build/old"
    # A script that sources the shared part, builds as root into the folder, and ends as the build did.
    TARVIK_BUILD_DIR="$build" SUDO_USER=somebody SUDO_UID=$caller SUDO_GID=$caller bash -c \
        "source '$scripts/common.sh'; mkdir -p '$build/new/deeper'; touch '$build/new/deeper/object.o'; $outcome"
    left="$(find "$build" \( ! -uid $caller -o ! -gid $caller \) -printf '%p\n')"
    if [ -n "$left" ]; then
        echo "a build that ended with '$outcome' left files of root's:" >&2
        echo "$left" >&2
        failed=1
    fi
done
exit "$failed"
