#!/usr/bin/env bash
# Installs what is missing, builds Ordinaut and starts it. Arguments go to the program.
set -euo pipefail
source "$(dirname "$0")/common.sh"
ordinaut_install_missing "${ORDINAUT_PACKAGES[@]}"
ordinaut_build "$ORDINAUT_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$ORDINAUT_ROOT/build/src/app/ordinaut" "$@"
