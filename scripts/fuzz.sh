#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build (clang, ASan and UBSan, the fuzzer's
# coverage instrumentation in every target; build-asan, which scripts/test.sh builds and tests
# too) and runs each one for a short, bounded time from a small seed corpus. A crash or a
# sanitizer report fails the script.
#   VORLANE_FUZZ_SECONDS  time per target (default 15)
#   VORLANE_FUZZ_DIR      build folder (default build-asan in the repository)
#   VORLANE_FUZZ_TARGETS  the targets to run (default all), by name
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/builds.sh

dir=${VORLANE_FUZZ_DIR:-build-asan}
seconds=${VORLANE_FUZZ_SECONDS:-15}
# target -> its folder in the build tree
declare -A folders=(
    [crypto_fuzz_data_block]=tests/crypto/fuzz
    [crypto_fuzz_envelope]=tests/crypto/fuzz
    [crypto_fuzz_message_packet]=tests/crypto/fuzz
    [crypto_fuzz_session]=tests/crypto/fuzz
    [proto_fuzz_record]=tests/proto/fuzz
    [api_fuzz_event]=tests/api/fuzz
    [foundation_fuzz_proxy_list]=tests/foundation/fuzz
    [app_fuzz_update_archive]=tests/app/fuzz
    [parsing_fuzz_message]=tests/messenger/parsing/fuzz
    [format_fuzz_markdown]=tests/format/fuzz
)
read -r -a targets <<<"${VORLANE_FUZZ_TARGETS:-${!folders[*]}}"
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort)

# A folder configured before keeps its settings (the test script's own options among them).
[ -f "$dir/CMakeCache.txt" ] || configure_sanitizer_build "$dir" >/dev/null
if ! grep -q '^VORLANE_FUZZ:BOOL=ON' "$dir/CMakeCache.txt"; then
    echo "$dir is not a sanitizer build with the fuzz targets (VORLANE_FUZZ=ON)" >&2
    exit 1
fi
start=$SECONDS
cmake --build "$dir" --parallel "${VORLANE_JOBS:-$(nproc)}" --target "${targets[@]}" \
    crypto_fuzz_seeds proto_fuzz_seeds parsing_fuzz_seeds
echo "build of the fuzz targets in $dir took $((SECONDS - start)) s"

work="$dir/fuzz-run"
rm -rf "$work"
"$dir/tests/crypto/fuzz/crypto_fuzz_seeds" "$work"
"$dir/tests/proto/fuzz/proto_fuzz_seeds" "$work/corpus/record"
"$dir/tests/messenger/parsing/fuzz/parsing_fuzz_seeds" "$work/corpus/message"
mkdir -p "$work/corpus/update_archive"
/usr/bin/python3 tests/app/updater/make_packages.py "$work/corpus/update_archive" /tmp/absolute.txt \
    >/dev/null
for seeds in tests/crypto/fuzz/seeds/session tests/api/fuzz/seeds/event \
    tests/foundation/fuzz/seeds/proxy_list tests/format/fuzz/seeds/markdown; do
    mkdir -p "$work/corpus/$(basename "$seeds")"
    cp "$seeds"/* "$work/corpus/$(basename "$seeds")/"
done
export VORLANE_FUZZ_KEY_DIR="$(cd "$work/key" && pwd)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
# fuzz <target>: one bounded run; its log and any crash input stay in the work folder.
fuzz() {
    local target=$1 corpus="$work/corpus/${1#*_fuzz_}"
    mkdir -p "$corpus"
    if ! "$dir/${folders[$target]}/$target" -max_total_time="$seconds" -timeout=30 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$target-" "$corpus" \
        2>"$work/$target.log"; then
        echo "== $target failed"
        tail -n 60 "$work/$target.log"
        return 1
    fi
    echo "== fuzzed $target for $seconds s"
    grep -E '^(Done|stat::number_of_executed_units)|DONE' "$work/$target.log" || true
}

# Each target keeps a core busy: as many run at once as there are build jobs.
failed=0
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "${VORLANE_JOBS:-$(nproc)}" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzz "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
