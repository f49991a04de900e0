#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once in a normal build and once
# more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=${VORLANE_JOBS:-$(nproc)}
build() {  # build <dir> <cmake options...>
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_WERROR=ON "$@"
    local start=$SECONDS
    cmake --build "$dir" --parallel "$jobs"
    echo "build of $dir took $((SECONDS - start)) s"
}

build build
build build-asan -DVORLANE_SANITIZE=ON -DVORLANE_BUILD_BENCH=OFF

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
bash scripts/fuzz.sh
echo "== unit tests under sanitizers"
ctest --test-dir build-asan --parallel "$jobs" --output-on-failure
echo "== unit tests"
ctest --test-dir build --parallel "$jobs" --output-on-failure
