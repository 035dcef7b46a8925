#!/usr/bin/env bash
# Builds jumbla.exe a second time from a copy of the sources in a folder of its own, with the
# same toolchain, and compares it byte for byte with the given one. On a difference it fails and
# lists the offsets that differ.
#   check-reproducible.sh SOURCE_FOLDER BUILT_JUMBLA_EXE TOOLCHAIN_FILE BUILD_TYPE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
source_folder=$1 built=$2 toolchain=$3 build_type=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/jumbla-again.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Another folder name and depth than the first build's, so that a path in the file shows.
copy="$work/other/sources"
jumbla_copy_sources "$source_folder" "$copy"
jumbla_build_program "$copy" "$copy/out" "$toolchain" "$build_type"

again="$copy/out/jumbla.exe"
if cmp -s "$built" "$again"; then
    echo "jumbla.exe built again in $copy is the same, byte for byte"
    exit 0
fi
echo "jumbla.exe built again differs from $built"
echo "sizes: $(stat -c %s "$built") and $(stat -c %s "$again") bytes"
echo "offset in hex: byte of the first, byte of the second"
# cmp counts from 1 and writes the bytes in octal.
cmp -l "$built" "$again" | awk '
    function octal(text, i, n) { for (i = 1; i <= length(text); i++) n = n * 8 + substr(text, i, 1); return n }
    { printf "0x%06x: %02x %02x\n", $1 - 1, octal($2), octal($3) }' | head -n 64 || true
exit 1
