#!/usr/bin/env bash
# Installs what is missing, builds Ordinaut and runs every test.
#   scripts/test.sh              the normal build (build/)
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer (build-sanitize/)
# Extra arguments after the options go to ctest (e.g. -R bmp).
set -euo pipefail
source "$(dirname "$0")/common.sh"

dir="$ORDINAUT_ROOT/build"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDINAUT_BUILD_TESTS=ON)
if [ "${1:-}" = "--sanitize" ]; then
    shift
    dir="$ORDINAUT_ROOT/build-sanitize"
    options+=(-DORDINAUT_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
    export LSAN_OPTIONS="suppressions=$ORDINAUT_ROOT/scripts/lsan.supp:${LSAN_OPTIONS:-}"
fi
if [ -n "${CI:-}" ]; then
    options+=(-DORDINAUT_WERROR=ON)
fi

ordinaut_install_missing "${ORDINAUT_PACKAGES[@]}"
ordinaut_build "$dir" "${options[@]}"

export QT_QPA_PLATFORM=offscreen
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
