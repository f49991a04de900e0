# The builds the scripts make, for the scripts that share them (sourced, not run).
#   configure_build <dir> <cmake options...>       the program's build: clang, RelWithDebInfo
#   configure_sanitizer_build <dir> <options...>   ASan and UBSan at -O1, with the libFuzzer
#                                                  targets (scripts/fuzz.sh)
#   built_with_clang <dir>                         whether <dir> was configured with clang
# Both builds use clang: it compiles the tree in four fifths of GCC's time at the same level, and
# the sanitizer build, the fuzz targets and clang-tidy are clang's already.

configure_build() {
    local dir=$1; shift
    # cmake keeps the compiler a folder was configured with: one of GCC's starts afresh.
    if [ -f "$dir/CMakeCache.txt" ] && ! built_with_clang "$dir"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_DEBUG_INFO=OFF "$@"
}

configure_sanitizer_build() {
    local dir=$1; shift
    configure_build "$dir" -DVORLANE_SANITIZE=ON -DVORLANE_FUZZ=ON -DVORLANE_BUILD_BENCH=OFF "$@"
}

built_with_clang() {
    grep -qE '^CMAKE_CXX_COMPILER:[A-Z]+=(.*/)?clang\+\+$' "$1/CMakeCache.txt" 2>/dev/null
}
