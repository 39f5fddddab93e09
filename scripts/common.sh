# Shared by run.sh and test.sh: install what the build needs, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TARVIK_BUILD_DIR:-$ROOT/build}"

# Started through sudo, the scripts build as root; the build folder is handed to the user who called sudo when
# the script ends, however it ends, so that the same scripts run later as that user can build in it again.
give_build_to_caller() {
    if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_UID:-}" ] && [ "$SUDO_UID" != 0 ] && [ -d "$BUILD" ]; then
        chown -R "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$BUILD"
    fi
}
trap give_build_to_caller EXIT

PACKAGES=(cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libgl-dev
    libsqlcipher-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
    mdbtools mdbtools-dev poppler-utils breeze-icon-theme libqt6svg6
    xvfb openbox trayer x11-utils xdotool)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -q
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${TARVIK_BUILD_TYPE:-Debug}" "$@"
    cmake --build "$BUILD" --parallel "$(nproc)"
}
