#!/usr/bin/env bash
# Builds the libFuzzer targets of the crypto engine, the incoming message parser and the
# Markdown parser with clang in their own build folder (build-fuzz, ASan and UBSan on, ccache
# shared with the main builds) and runs each one for a short, bounded time from a small seed
# corpus. A crash or a sanitizer report fails the script.
#   VORLANE_FUZZ_SECONDS  time per target (default 20)
#   VORLANE_FUZZ_DIR      build folder (default build-fuzz in the repository)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: fuzzing skipped"
    exit 0
fi

dir=${VORLANE_FUZZ_DIR:-build-fuzz}
seconds=${VORLANE_FUZZ_SECONDS:-20}
# Each target with the folder of its build; its seed corpus is named after what follows "_fuzz_".
declare -A folders=(
    [crypto_fuzz_data_block]=tests/crypto/fuzz
    [crypto_fuzz_envelope]=tests/crypto/fuzz
    [crypto_fuzz_message_packet]=tests/crypto/fuzz
    [parsing_fuzz_message]=tests/messenger/parsing/fuzz
    [format_fuzz_markdown]=tests/format/fuzz
)
targets=(crypto_fuzz_data_block crypto_fuzz_envelope crypto_fuzz_message_packet parsing_fuzz_message
    format_fuzz_markdown)

# Coverage instrumentation for libFuzzer in every target of the build.
flags=-fsanitize=fuzzer-no-link
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DVORLANE_SANITIZE=ON -DVORLANE_BUILD_BENCH=OFF -DVORLANE_FUZZ=ON >/dev/null
start=$SECONDS
cmake --build "$dir" --parallel "${VORLANE_JOBS:-$(nproc)}" --target "${targets[@]}" crypto_fuzz_seeds parsing_fuzz_seeds
echo "build of $dir took $((SECONDS - start)) s"

work="$dir/fuzz-run"
rm -rf "$work"
"$dir/tests/crypto/fuzz/crypto_fuzz_seeds" "$work"
"$dir/tests/messenger/parsing/fuzz/parsing_fuzz_seeds" "$work/corpus/message"
mkdir -p "$work/corpus/markdown"
cp tests/format/fuzz/seeds/* "$work/corpus/markdown/"
export VORLANE_FUZZ_KEY_DIR="$(cd "$work/key" && pwd)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
for target in "${targets[@]}"; do
    corpus="$work/corpus/${target#*_fuzz_}"
    echo "== fuzzing $target for $seconds s"
    "$dir/${folders[$target]}/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$target-" "$corpus" 2>"$work/$target.log" \
        || { tail -n 60 "$work/$target.log"; exit 1; }
    grep -E '^(Done|stat::number_of_executed_units)' "$work/$target.log" || true
done
