# Configures and builds the project with the mingw-w64 cross toolchain into build/.
jumbla_build() {
    local root=$1
    local werror=OFF
    [ "${CI:-}" = true ] && werror=ON
    cmake -S "$root" -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DJUMBLA_WARNINGS_AS_ERRORS=$werror >/dev/null
    cmake --build "$root/build" --parallel "$(nproc)" -- --no-print-directory
}
