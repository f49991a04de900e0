#!/usr/bin/env bash
# Checks the formatting and the layering, then sets up, builds and runs the whole test suite:
# once in a normal build (clang, as the program is built), and once more under AddressSanitizer
# and UndefinedBehaviorSanitizer, whose build also holds the fuzz targets and runs them, and whose
# sources then pass the clang-tidy checks.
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
if git ls-files -z '*.h' '*.cpp' ':(exclude)program/*' ':(exclude)tests/*' \
    | xargs -0 grep -nE '(^|[^[:alnum:]_])(Q(Core|Gui)?Application::instance\(\)|qApp|qGuiApp)([^[:alnum:]_]|$)'; then
    echo "Qt's application object is for program/ only" >&2
    exit 1
fi

jobs=${VORLANE_JOBS:-$(nproc)}
# Most entries spend their time waiting for servers, programs and timers, not computing: they run
# three to a core (at most twelve at once).
test_jobs=${VORLANE_TEST_JOBS:-$((3 * jobs < 12 ? 3 * jobs : 12))}
source scripts/builds.sh
timed_build() {  # timed_build <configure function> <dir> <cmake options...>
    local configure=$1 dir=$2; shift 2
    "$configure" "$dir" -DVORLANE_WERROR=ON "$@"
    local start=$SECONDS
    cmake --build "$dir" --parallel "$jobs"
    echo "build of $dir took $((SECONDS - start)) s"
}
timed() {  # timed <what> <command...>; returns the command's status
    local what=$1 start=$SECONDS status=0; shift
    echo "== $what"
    "$@" || status=$?
    echo "$what took $((SECONDS - start)) s"
    return "$status"
}

# The sanitizer build is configured beside the normal one: each configure keeps one processor.
mkdir -p build-asan
configure_sanitizer_build build-asan -DVORLANE_WERROR=ON >build-asan/configure.log 2>&1 &
sanitizer_configure=$!
timed_build configure_build build
if ! wait "$sanitizer_configure"; then
    cat build-asan/configure.log
    echo "configuring build-asan failed" >&2
    exit 1
fi

# clang 14's record of dynamic TLS blocks can take a block that starts 16 bytes into a page for one
# with an old glibc's header and reads its bounds from that: on a random layout the leak check at
# exit then scans a bogus range and dies ("Tracer caught signal 11"). Dynamic TLS holds no root
# the suite needs (it passes whole without it).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp

# The sanitizer build compiles at the lowest priority while the normal build's tests run: they
# mostly wait for servers, programs and timers, and get the processors back whenever they
# compute. Its output is shown when it fails.
(
    start=$SECONDS
    nice -n 19 cmake --build build-asan --parallel "$jobs" >build-asan/build.log 2>&1
    echo "build of build-asan took $((SECONDS - start)) s (beside the unit tests)"
) &
sanitizer_build=$!
tests_status=0
timed "unit tests" ctest --test-dir build --parallel "$test_jobs" --output-on-failure \
    || tests_status=$?
if ! wait "$sanitizer_build"; then
    tail -n 200 build-asan/build.log
    echo "the build of build-asan failed" >&2
    exit 1
fi
[ "$tests_status" -eq 0 ] || exit "$tests_status"

timed "fuzzing" env VORLANE_FUZZ_DIR=build-asan bash scripts/fuzz.sh

# The clang-tidy checks read the sanitizer build's compile commands, precompiled headers and what
# it generated; they run at the lowest priority beside that build's tests, as the build beside the
# unit tests.
(
    start=$SECONDS
    nice -n 19 bash scripts/tidy.sh build-asan "$jobs"
    echo "clang-tidy took $((SECONDS - start)) s (beside the unit tests under sanitizers)"
) &
tidy=$!
tests_status=0
timed "unit tests under sanitizers" ctest --test-dir build-asan --parallel "$test_jobs" \
    --output-on-failure || tests_status=$?
tidy_status=0
wait "$tidy" || tidy_status=$?
[ "$tests_status" -eq 0 ] || exit "$tests_status"
exit "$tidy_status"
