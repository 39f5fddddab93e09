#!/usr/bin/env bash
# Installs what is missing, builds Tarvik and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build -DBUILD_TESTING=OFF
exec "$BUILD/src/app/tarvik" "$@"
