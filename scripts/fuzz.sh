#!/usr/bin/env bash
# Builds one libFuzzer target and runs it.
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is fuzz_bmp, fuzz_jpeg, fuzz_png, fuzz_tiff or fuzz_cli. The build is build-fuzz/
# (clang, ASan + UBSan + libFuzzer, no GUI, no tests). The corpus grows in
# build-fuzz/corpus/TARGET, seeded from the conformance suites in ../shared/testdata when they
# are there and from tests/fixtures; inputs that stop the run are saved in build-fuzz/crashes/.
set -euo pipefail
source "$(dirname "$0")/common.sh"

if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
    exit 2
fi
target="$1"
seconds="$2"
shift 2
case "$target" in
    fuzz_bmp) patterns=("*.bmp" "*.dib") ;;
    fuzz_jpeg) patterns=("*.jpg" "*.jpeg") ;;
    fuzz_png) patterns=("*.png") ;;
    fuzz_tiff) patterns=("*.tif" "*.tiff") ;;
    fuzz_cli) patterns=("*.cli") ;;
    *)
        echo "$0: unknown target $target" >&2
        exit 2
        ;;
esac

# clang and its runtime libraries (libFuzzer itself is in libclang-rt-14-dev on Debian 12).
ordinaut_install_missing "${ORDINAUT_PACKAGES[@]}" clang libclang-rt-14-dev

dir="$ORDINAUT_ROOT/build-fuzz"
ordinaut_configure_only() {
    if [ ! -f "$dir/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S "$ORDINAUT_ROOT" -B "$dir" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
            -DCMAKE_CXX_COMPILER=clang++ -DORDINAUT_BUILD_FUZZ=ON -DORDINAUT_BUILD_GUI=OFF \
            -DORDINAUT_BUILD_TESTS=OFF -DORDINAUT_BUILD_BENCH=OFF >/dev/null
    fi
}
ordinaut_configure_only
cmake --build "$dir" --target "$target"

corpus="$dir/corpus/$target"
crashes="$dir/crashes"
seeds="$dir/seeds/$target"
mkdir -p "$corpus" "$crashes" "$seeds"
# Seeds: every file of the target's format under the suites, our fixtures and fuzz/seeds,
# copied flat into the seed folder (libFuzzer reads seed folders, not trees).
for root in "$ORDINAUT_ROOT/../shared/testdata" "$ORDINAUT_ROOT/tests/fixtures" \
    "$ORDINAUT_ROOT/fuzz/seeds"; do
    [ -d "$root" ] || continue
    for pattern in "${patterns[@]}"; do
        find "$root" -type f -iname "$pattern" -size -1024k -print0
    done
done | while IFS= read -r -d '' file; do
    cp -f "$file" "$seeds/$(printf '%s' "$file" | md5sum | cut -c1-16)"
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
cd "$dir"
# -rss_limit_mb: a picture at the limit is a 1 GiB bitmap, which is allowed.
exec "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
    -artifact_prefix="$crashes/$target-" -print_final_stats=1 "$@" "$corpus" "$seeds"
