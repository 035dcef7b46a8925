#!/usr/bin/env bash
# Makes a release in dist/: jumbla.exe built afresh from the sources and, given a key, signed,
# packed with README.txt, RELEASE-NOTES.txt, LICENSE.txt and THIRD-PARTY-NOTICES.txt in a
# reproducible archive, the archive's checksums, the detached signature, BUILDINFO.txt, and, given
# the address the archive will be downloaded from, the Scoop and winget manifests.
#   release.sh [BASE_URL]
# Signing (see the README): JUMBLA_SIGNING_KEY, a PKCS#12 file or a pkcs11: URI, and
# JUMBLA_SIGNING_PASSWORD_FILE, the file with its password or PIN; with a token also
# JUMBLA_SIGNING_CERT and JUMBLA_PKCS11_MODULE; JUMBLA_TIMESTAMP_URL for a time stamp.
# In a git checkout the release is the last commit, and its entries carry that commit's time;
# elsewhere it is the folder's sources, and SOURCE_DATE_EPOCH gives the time. SOURCE_DATE_EPOCH
# also overrides the commit's time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
source "$root/scripts/lib/build.sh"
base_url=${1:-}

key=${JUMBLA_SIGNING_KEY:-} password_file=${JUMBLA_SIGNING_PASSWORD_FILE:-}
if [ -n "$key" ] || [ -n "$password_file" ]; then
    if [ -z "$key" ] || [ -z "$password_file" ]; then
        echo "Signing needs both JUMBLA_SIGNING_KEY and JUMBLA_SIGNING_PASSWORD_FILE." >&2
        exit 1
    fi
    # Stops before anything is built when a file the signing needs cannot be read.
    require_readable() {
        [ -r "$1" ] && return 0
        echo "Cannot read the $2 $1 ($3)." >&2
        exit 1
    }
    require_readable "$password_file" "password file" JUMBLA_SIGNING_PASSWORD_FILE
    case $key in
    pkcs11:*)
        if [ -z "${JUMBLA_SIGNING_CERT:-}" ] || [ -z "${JUMBLA_PKCS11_MODULE:-}" ]; then
            echo "A key on a token needs JUMBLA_SIGNING_CERT and JUMBLA_PKCS11_MODULE." >&2
            exit 1
        fi
        ;;
    *) require_readable "$key" "key file" JUMBLA_SIGNING_KEY ;;
    esac
fi

# osslsigncode reaches a token through OpenSSL's PKCS#11 engine.
engine=()
[[ $key == pkcs11:* ]] && engine=(libengine-pkcs11-openssl)
"$root/scripts/install-deps.sh" "${engine[@]}"

commit=
work=$(mktemp -d "${TMPDIR:-/tmp}/jumbla-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
sources=$work/sources
mkdir -p "$sources"

if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    git -C "$root" archive HEAD | tar -C "$sources" -xf -
    commit=$(git -C "$root" rev-parse HEAD)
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
# Every library the link took in must have its notice in the archive.
python3 "$root/scripts/lib/third_party_notices.py" check "$work/build" \
    "$sources/THIRD-PARTY-NOTICES.txt"

program=$work/build/jumbla.exe
signature=()
if [ -n "$key" ]; then
    address=$(python3 "$root/scripts/lib/release_files.py" --web-address "$sources")
    # The release's own time as the signing time: the same build and key give the same bytes.
    sign=(osslsigncode sign -h sha256 -n Jumbla -i "$address" -time "$time"
          -readpass "$password_file")
    case $key in
    pkcs11:*)
        sign+=(-pkcs11module "$JUMBLA_PKCS11_MODULE" -key "$key")
        case $JUMBLA_SIGNING_CERT in
        pkcs11:*) sign+=(-pkcs11cert "$JUMBLA_SIGNING_CERT") ;;
        *) sign+=(-certs "$JUMBLA_SIGNING_CERT") ;;
        esac
        ;;
    *) sign+=(-pkcs12 "$key") ;;
    esac
    if [ -n "${JUMBLA_TIMESTAMP_URL:-}" ]; then
        sign+=(-ts "$JUMBLA_TIMESTAMP_URL")
    else
        echo "Warning: no JUMBLA_TIMESTAMP_URL, so the signature has no time stamp: Windows" \
            "stops accepting it once the certificate expires. A public release wants one." >&2
    fi
    echo "Signing jumbla.exe ..."
    "${sign[@]}" -in "$program" -out "$work/jumbla.exe"
    osslsigncode extract-signature -pem -in "$work/jumbla.exe" -out "$work/signature.pem"
    program=$work/jumbla.exe
    signature=(--signature "$work/signature.pem")
else
    echo "jumbla.exe is not signed: set JUMBLA_SIGNING_KEY and JUMBLA_SIGNING_PASSWORD_FILE" \
        "to sign it."
fi

python3 "$root/scripts/lib/release_files.py" "${signature[@]}" --build "$work/build/jumbla.exe" \
    ${commit:+--commit "$commit"} "$sources" "$program" "$time" "$work/dist" ${base_url:+"$base_url"}
# dist/ holds this release alone, and only once it is complete.
rm -rf "$root/dist"
mv "$work/dist" "$root/dist"
echo "Written to $root/dist"
