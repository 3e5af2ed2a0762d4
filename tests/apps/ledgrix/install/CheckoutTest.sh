#!/usr/bin/env bash
# A checkout builds wherever it lies: the sources are copied under a folder
# named "platform" (as a clone in ~/platform/ledgrix would be), configured
# afresh, and one folder library linked alone with the libraries of its
# floors (its link check), which fails with undefined symbols when a folder
# loses the floors below it.
#
#   CheckoutTest.sh <source dir> <cmake> <build type> <compiler launcher>
set -euo pipefail
source=$1 cmake=$2 build_type=$3 launcher=${4:-}

scratch=${LEDGRIX_TEST_TMP:-${TMPDIR:-/tmp}}
mkdir -p "$scratch"
work=$(mktemp -d "$scratch/checkout-XXXXXX")
trap 'rm -rf "$work"' EXIT
clone=$work/platform/ledgrix
mkdir -p "$clone"

# The files of the checkout, without its build trees and history.
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    git -C "$source" ls-files -z --cached --others --exclude-standard |
        (cd "$source" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
        tar -C "$source" --null -T - -cf - | tar -C "$clone" -xf -
else
    tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$clone" -xf -
fi

options=(-DCMAKE_BUILD_TYPE="$build_type" -DLEDGRIX_SANITIZE=OFF -DLEDGRIX_BENCH=OFF)
# The shared compiler cache, with the copy's own folder as the base of its
# paths, so that the copy compiles from the cache the tree filled.
if [[ -n "$launcher" ]]; then
    options+=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$clone;CCACHE_NOHASHDIR=1;ccache")
fi
"$cmake" -S "$clone" -B "$clone/build" -G Ninja "${options[@]}" >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log" >&2
    echo "FAIL: the copy under platform/ does not configure" >&2
    exit 1
}
"$cmake" --build "$clone/build" --target lgx_data_linkcheck >"$work/build.log" 2>&1 || {
    tail -40 "$work/build.log" >&2
    echo "FAIL: the copy under platform/ does not link the data folder's check" >&2
    exit 1
}
echo "built under platform/"
