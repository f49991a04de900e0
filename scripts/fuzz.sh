#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder (build-fuzz, ASan and UBSan
# on, ccache shared with the main builds) and runs each one for a short, bounded time from a
# small seed corpus. A crash or a sanitizer report fails the script.
#   VORLANE_FUZZ_SECONDS  time per target (default 15)
#   VORLANE_FUZZ_DIR      build folder (default build-fuzz in the repository)
#   VORLANE_FUZZ_TARGETS  the targets to run (default all), by name
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: fuzzing skipped"
    exit 0
fi

dir=${VORLANE_FUZZ_DIR:-build-fuzz}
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

# Coverage instrumentation for libFuzzer in every target of the build.
flags=-fsanitize=fuzzer-no-link
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DVORLANE_SANITIZE=ON -DVORLANE_DEBUG_INFO=OFF -DVORLANE_BUILD_BENCH=OFF -DVORLANE_FUZZ=ON >/dev/null
start=$SECONDS
cmake --build "$dir" --parallel "${VORLANE_JOBS:-$(nproc)}" --target "${targets[@]}" \
    crypto_fuzz_seeds proto_fuzz_seeds parsing_fuzz_seeds
echo "build of $dir took $((SECONDS - start)) s"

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
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
for target in "${targets[@]}"; do
    corpus="$work/corpus/${target#*_fuzz_}"
    mkdir -p "$corpus"
    echo "== fuzzing $target for $seconds s"
    "$dir/${folders[$target]}/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$target-" "$corpus" 2>"$work/$target.log" \
        || { tail -n 60 "$work/$target.log"; exit 1; }
    grep -E '^(Done|stat::number_of_executed_units)|DONE' "$work/$target.log" || true
done
