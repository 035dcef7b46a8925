#!/usr/bin/env bash
# Makes a release in dist/: jumbla.exe built afresh from the sources, packed with README.txt in
# a reproducible archive, the archive's checksums, and, given the address the archive will be
# downloaded from, the Scoop manifest.
#   release.sh [BASE_URL]
# In a git checkout the release is the last commit, and its entries carry that commit's time;
# elsewhere it is the folder's sources, and SOURCE_DATE_EPOCH gives the time. SOURCE_DATE_EPOCH
# also overrides the commit's time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
source "$root/scripts/lib/build.sh"
base_url=${1:-}

"$root/scripts/install-deps.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/jumbla-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
sources=$work/sources
mkdir -p "$sources"

if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    git -C "$root" archive HEAD | tar -C "$sources" -xf -
    if [ -n "$(git -C "$root" status --porcelain)" ]; then
        echo "The tree has changes that are not committed: the release leaves them out." >&2
    fi
    time=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
else
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        echo "Not a git checkout: set SOURCE_DATE_EPOCH to the time the archive's entries" \
            "carry, in seconds since 1970." >&2
        exit 1
    fi
    jumbla_copy_sources "$root" "$sources"
    time=$SOURCE_DATE_EPOCH
fi
case $time in
'' | *[!0-9]*)
    echo "SOURCE_DATE_EPOCH must be whole seconds since 1970, not '$time'." >&2
    exit 1
    ;;
esac

echo "Building jumbla.exe from a copy of the sources ..."
jumbla_build_program "$sources" "$work/build" "$sources/cmake/mingw-w64-x86_64.cmake" Release

python3 "$root/scripts/lib/release_files.py" "$sources" "$work/build/jumbla.exe" "$time" \
    "$work/dist" ${base_url:+"$base_url"}
# dist/ holds this release alone, and only once it is complete.
rm -rf "$root/dist"
mv "$work/dist" "$root/dist"
echo "Written to $root/dist"
