#!/usr/bin/env bash
# The release made twice from copies of the sources in two folders: a git checkout, and a plain
# folder given SOURCE_DATE_EPOCH, in other time zones and with other file modes. The archives must
# be the same byte for byte and hold the build's jumbla.exe, the checksums must check, and the
# manifest must be right. Then the archive is unpacked into a fresh folder and the program run
# from there under Wine.
#   release_test.sh SOURCE_FOLDER BUILD_FOLDER JUMBLA_EXE UNPACKED_RELEASE_TEST_EXE
set -euo pipefail
source_folder=$1 build=$2 built=$3 unpacked_test=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$source_folder/scripts/lib/build.sh"

fail() {
    echo "$*" >&2
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/jumbla-release-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
base_url=https://jumbla.example/download/
# The last commit's time where there is one; outside a checkout any fixed time does.
time=$(git -C "$source_folder" log -1 --format=%ct 2>/dev/null || echo 1798761601)

# A git checkout whose one commit has that time.
a=$work/a/jumbla
jumbla_copy_sources "$source_folder" "$a"
git -C "$a" init -q
git -C "$a" add -A
GIT_AUTHOR_DATE=@$time GIT_COMMITTER_DATE=@$time git -C "$a" -c user.name=Jumbla \
    -c user.email=jumbla@jumbla.example -c commit.gpgsign=false -c core.hooksPath=/dev/null \
    commit -q -m "The sources under test"

# A plain folder, deeper, where an older release was made before.
b=$work/other/place/sources
jumbla_copy_sources "$source_folder" "$b"
mkdir "$b/dist"
echo '{}' >"$b/dist/jumbla.json"
echo old >"$b/dist/jumbla-0.9.0.0-win-x64.zip"

if env -u SOURCE_DATE_EPOCH "$b/scripts/release.sh" >"$work/refused" 2>&1; then
    fail "a release outside git was made without SOURCE_DATE_EPOCH"
fi
grep -q SOURCE_DATE_EPOCH "$work/refused" || fail "the refusal does not say what is missing"

release() {
    local start=$SECONDS
    "$@"
    echo "release.sh took $((SECONDS - start)) s"
}
release env -u SOURCE_DATE_EPOCH TZ=UTC "$a/scripts/release.sh" "$base_url"
# Without a download address: the archive alone, and a word on the missing manifest.
(umask 077 && release env SOURCE_DATE_EPOCH="$time" TZ=America/St_Johns "$b/scripts/release.sh") |
    tee "$work/b.log"
grep -q BASE_URL "$work/b.log" || fail "the release without an address does not say why"

archive=$(cd "$a/dist" && echo jumbla-*-win-x64.zip)
cmp "$a/dist/$archive" "$b/dist/$archive"
cmp "$a/dist/SHA256SUMS" "$b/dist/SHA256SUMS"
echo "The two archives are the same, byte for byte"
python3 "$here/check_release.py" "$a/dist" "$built" "$time" "$base_url"
python3 "$here/check_release.py" "$b/dist" "$built" "$time"

# Checked as a download is: the archive and SHA256SUMS in one folder, the archive unpacked there.
download=$work/download
mkdir "$download"
cp "$a/dist/$archive" "$a/dist/SHA256SUMS" "$download/"
(cd "$download" && unzip -q "$archive" && sha256sum -c SHA256SUMS) | tee "$work/sums"
diff <(printf '%s: OK\njumbla.exe: OK\n' "$archive") "$work/sums"

# Unpacked into a fresh folder that the program's user may write to (started as root, the tests
# run Windows programs as another user, see scripts/wine.sh), and run from there.
chmod 0755 "$work"
unpacked=$work/unpacked
mkdir "$unpacked"
unzip -q "$a/dist/$archive" -d "$unpacked"
chmod 0777 "$unpacked"
JUMBLA_UNPACKED="Z:${unpacked//\//\\}" "$source_folder/scripts/wine.sh" "$build" "$unpacked_test"
left=$(cd "$unpacked" && LC_ALL=C ls -A | tr '\n' ' ')
[ "$left" = "README.txt jumbla.dat jumbla.exe " ] || fail "the unpacked folder holds: $left"
