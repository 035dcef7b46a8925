#!/usr/bin/env bash
# The release made three times from copies of the sources: a git checkout; a clone of it made
# with core.autocrlf=true, in another time zone and with other file modes; and a plain folder
# given SOURCE_DATE_EPOCH, signed with a certificate of a throwaway authority made here. The
# first two archives must be the same byte for byte and hold the build's jumbla.exe, the signed
# one must check against that authority and give the build back without its signature, the
# checksums must check, and the manifests and the notices must be right. Then the signed archive
# is unpacked into a fresh folder and the program run from there under Wine.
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

# A clone as Git for Windows makes it, with CR LF line ends in the checkout and in git archive
# unless the repository says otherwise.
c=$work/windows/jumbla
git clone -q -c core.autocrlf=true "$a" "$c"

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

# A throwaway certificate authority and a code-signing certificate it issued, with the key in a
# PKCS#12 file whose password is in a file of its own.
keys=$work/keys
mkdir "$keys"
cat >"$keys/openssl.cnf" <<'END'
[req]
distinguished_name = name
prompt = no
[name]
CN = Jumbla release test authority
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[code_signing]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
END
(
    cd "$keys"
    openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
        -config openssl.cnf -extensions authority
    openssl req -newkey rsa:2048 -nodes -keyout code.key -out code.csr \
        -subj "/CN=The Jumbla developers"
    openssl x509 -req -in code.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out code.pem \
        -days 2 -extfile openssl.cnf -extensions code_signing
    printf 'a password with spaces\n' >password
    openssl pkcs12 -export -inkey code.key -in code.pem -certfile ca.pem -out code.p12 \
        -passout file:password
) >/dev/null 2>&1 || fail "openssl could not make the test certificates"

# Half the signing settings: refused before anything is built.
if JUMBLA_SIGNING_KEY=$keys/code.p12 "$b/scripts/release.sh" >"$work/refused" 2>&1; then
    fail "a release was made with a key but no password file"
fi
grep -q JUMBLA_SIGNING_PASSWORD_FILE "$work/refused" ||
    fail "the refusal does not name the password file"

# The three releases are made side by side, each in folders of its own; each one's output is
# shown once all have ended, in order.
release() {
    local name=$1 start=$SECONDS
    shift
    "$@" >"$work/$name.log" 2>&1
    echo "release.sh took $((SECONDS - start)) s" >>"$work/$name.log"
}
release a env -u SOURCE_DATE_EPOCH TZ=UTC "$a/scripts/release.sh" "$base_url" &
made_a=$!
(umask 077 && release c env -u SOURCE_DATE_EPOCH TZ=America/St_Johns "$c/scripts/release.sh" \
    "$base_url") &
made_c=$!
# Signed without a time stamp, and without a download address: no manifests, and a word on why.
(umask 077 && release b env -u JUMBLA_TIMESTAMP_URL SOURCE_DATE_EPOCH="$time" TZ=Asia/Kathmandu \
    JUMBLA_SIGNING_KEY="$keys/code.p12" JUMBLA_SIGNING_PASSWORD_FILE="$keys/password" \
    "$b/scripts/release.sh") &
made_b=$!
made=true
for name in a c b; do
    pid_name=made_$name
    wait "${!pid_name}" || made=false
    cat "$work/$name.log"
done
[ "$made" = true ] || fail "a release failed"
grep -q "not signed" "$work/a.log" || fail "the unsigned release does not say so"
grep -q BASE_URL "$work/b.log" || fail "the release without an address does not say why"
grep -q "Warning: no JUMBLA_TIMESTAMP_URL" "$work/b.log" ||
    fail "the release signed without a time stamp does not warn"

archive=$(cd "$a/dist" && echo jumbla-*-win-x64.zip)
diff -r "$a/dist" "$c/dist"
echo "The releases of the checkout and of the CR LF clone are the same, byte for byte"
python3 "$here/check_release.py" "$build" "$a/dist" "$built" "$time" "$base_url"
python3 "$here/check_release.py" --ca "$keys/ca.pem" "$build" "$b/dist" "$built" "$time"

# Checked as a download is: the files SHA256SUMS names in one folder, the archive unpacked there.
for dist in "$a/dist" "$b/dist"; do
    download=$(mktemp -d "$work/download.XXXXXX")
    cp "$dist/$archive" "$dist/SHA256SUMS" "$download/"
    signature=$(cd "$dist" && ls jumbla-*-signature.pem 2>/dev/null || true)
    [ -n "$signature" ] && cp "$dist/$signature" "$download/"
    (cd "$download" && unzip -q "$archive" && sha256sum -c SHA256SUMS) | tee "$work/sums"
    diff <(printf '%s: OK\njumbla.exe: OK\n' "$archive"
           [ -z "$signature" ] || printf '%s: OK\n' "$signature") "$work/sums"
done

# The signed archive unpacked into a fresh folder that the program's user may write to (started
# as root, the tests run Windows programs as another user, see scripts/wine.sh), and run there.
chmod 0755 "$work"
unpacked=$work/unpacked
mkdir "$unpacked"
unzip -q "$b/dist/$archive" -d "$unpacked"
chmod 0777 "$unpacked"
JUMBLA_UNPACKED="Z:${unpacked//\//\\}" JUMBLA_WINE_SEES=$unpacked \
    "$source_folder/scripts/wine.sh" "$build" "$unpacked_test"
left=$(cd "$unpacked" && LC_ALL=C ls -A | tr '\n' ' ')
expected="LICENSE.txt README.txt RELEASE-NOTES.txt THIRD-PARTY-NOTICES.txt jumbla.dat jumbla.exe "
[ "$left" = "$expected" ] ||
    fail "the unpacked folder holds: $left"
