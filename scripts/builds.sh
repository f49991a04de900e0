# The two builds the test script makes, for the scripts that share them (sourced, not run).
#   configure_build <dir> <cmake options...>       the normal build: the system compiler (GCC)
#   configure_sanitizer_build <dir> <options...>   ASan and UBSan on clang at -O1, with the
#                                                  libFuzzer targets (scripts/fuzz.sh)

configure_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_DEBUG_INFO=OFF "$@"
}

configure_sanitizer_build() {
    local dir=$1; shift
    configure_build "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DVORLANE_SANITIZE=ON -DVORLANE_FUZZ=ON -DVORLANE_BUILD_BENCH=OFF "$@"
}
