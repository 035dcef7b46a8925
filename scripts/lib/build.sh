# Configures and builds the project with the mingw-w64 cross toolchain into build/.
jumbla_build() {
    local root=$1
    local werror=OFF
    [ "${CI:-}" = true ] && werror=ON
    cmake -S "$root" -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DJUMBLA_WARNINGS_AS_ERRORS=$werror >/dev/null
    cmake --build "$root/build" --parallel "$(nproc)" -- --no-print-directory
}

# Copies the sources of a project folder to another, without what builds and releases leave in
# it (build/, build-*/, dist/) and without .git.
jumbla_copy_sources() {
    local from=$1 to=$2
    mkdir -p "$to"
    tar -C "$from" --exclude=./build --exclude='./build-*' --exclude=./dist --exclude=./.git \
        -cf - . | tar -C "$to" -xf -
}

# Builds jumbla.exe alone, without the tests, from a source folder into a build folder of its own:
#   jumbla_build_program SOURCE_FOLDER BUILD_FOLDER TOOLCHAIN_FILE BUILD_TYPE
jumbla_build_program() {
    local source=$1 build=$2 toolchain=$3 build_type=$4
    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE="$build_type" -DJUMBLA_TESTS=OFF >/dev/null
    cmake --build "$build" --target jumbla --parallel "$(nproc)" >/dev/null
}
