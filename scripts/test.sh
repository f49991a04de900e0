#!/usr/bin/env bash
# Checks the formatting and the layering, then sets up, builds and runs the whole test suite:
# once in a normal build and once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

echo "== formatting"
bash scripts/format.sh --check
echo "== layering"
# Only the program reaches the application object; everything below it is given its peers.
if git ls-files -z '*.h' '*.cpp' ':(exclude)program/*' ':(exclude)tests/program/*' \
    | xargs -0 grep -nE '(^|[^[:alnum:]_])Application::instance\(\)'; then
    echo "Application::instance() is for program/ only" >&2
    exit 1
fi
# Nor do the layers reach Qt's application object: what they use of it is handed to them.
if git ls-files -z '*.h' '*.cpp' ':(exclude)program/*' ':(exclude)tests/*' ':(exclude)bench/*' \
    | xargs -0 grep -nE '(^|[^[:alnum:]_])(Q(Core|Gui)?Application::instance\(\)|qApp|qGuiApp)([^[:alnum:]_]|$)'; then
    echo "Qt's application object is for program/ only" >&2
    exit 1
fi

jobs=${VORLANE_JOBS:-$(nproc)}
build() {  # build <dir> <cmake options...>
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_WERROR=ON \
        -DVORLANE_DEBUG_INFO=OFF "$@"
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
