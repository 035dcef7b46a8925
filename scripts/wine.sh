#!/usr/bin/env bash
# Runs one Windows program under Wine in the build's private prefix:
#   wine.sh BUILD_DIR PROGRAM.exe [ARGUMENT ...]
# JUMBLA_DPI picks a prefix whose screen density is that many pixels per inch. Each prefix is
# made once and has a virtual desktop, no crash dialog and no offers to install add-ons.
# Started as root, the program runs as the unprivileged user jumbla-test, because Wine as root
# passes every file permission check and read-only files would not be read-only; with
# JUMBLA_AS_ROOT=1 it runs as root all the same (in a prefix of its own), as the run command does.
# JUMBLA_WINE=10 runs it under Debian 13's Wine (see lib/debian13.sh) instead of the system's
# Wine 8, in prefixes of its own: a prefix made by one Wine is upgraded in place by the other.
#   wine.sh BUILD_DIR --end    ends the Wine of the prefix that these settings pick.
set -euo pipefail
build=$(cd "$1" && pwd)
end=false
if [ "$2" = --end ]; then
    end=true
    program=$build/jumbla.exe
else
    program=$(realpath "$2")
fi
shift 2
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$scripts/lib/display.sh"
source "$scripts/lib/debian13.sh"

wine=${JUMBLA_WINE:-8}
case $wine in
    8) wine_name=wine ;;
    10) wine_name=wine10 ;;
    *) echo "JUMBLA_WINE must be 8 or 10, not $wine" >&2; exit 2 ;;
esac
user=jumbla-test
as_user=()
winehome=$build/$wine_name
if [ "$(id -u)" -eq 0 ] && [ "${JUMBLA_AS_ROOT:-0}" = 1 ]; then
    winehome=$build/$wine_name-root
elif [ "$(id -u)" -eq 0 ]; then
    id -u "$user" >/dev/null 2>&1 ||
        useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null ||
        id -u "$user" >/dev/null
    as_user=(runuser -u "$user" --)
    if ! "${as_user[@]}" test -r "$program"; then
        # The build folder is out of that user's reach: work from a copy in a folder of its own.
        winehome=/var/tmp/jumbla-$wine_name-$(printf '%s' "$build" | sha1sum | cut -c1-12)
        install -d -o "$user" "$winehome" "$winehome/bin"
        install -o "$user" -m 0644 "$(dirname "$program")"/*.exe "$winehome/bin/"
        program=$winehome/bin/$(basename "$program")
    fi
    install -d -o "$user" "$winehome" "$winehome/home"
fi
mkdir -p "$winehome/home"
if [ "$wine" = 10 ] && [ ${#as_user[@]} -gt 0 ]; then debian13_ensure_user "$user"; fi

prefix=$winehome/prefix${JUMBLA_DPI:+-dpi$JUMBLA_DPI}
ensure_display
wine_env=(env HOME="$winehome/home" WINEPREFIX="$prefix" WINEDEBUG=-all
          WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}"
          LANG=C.UTF-8)

# Runs a command of the Wine in use, as the user the programs run as. Debian 13's runs in its root
# folder, which sees this build, the prefixes' home and the program's folder at the same paths.
in_wine() {
    if [ "$wine" = 10 ]; then
        debian13_run "$build" "$winehome" "$(dirname "$program")" -- \
            "${as_user[@]}" "${wine_env[@]}" "$@"
    else
        "${as_user[@]}" "${wine_env[@]}" "$@"
    fi
}

if [ "$end" = true ]; then
    [ -d "$prefix" ] && in_wine wineserver -k >/dev/null 2>&1 || true
    exit 0
fi

make_prefix() {
    in_wine wineboot -i >/dev/null 2>&1
    # Debian's Wine does not find the fonts of its own package (MS Sans Serif, Tahoma, and
    # Marlett for the caption buttons) where they are installed; the prefix gets copies.
    in_wine sh -c 'cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$1"' fonts \
        "$prefix/drive_c/windows/Fonts/"
    local reg=$winehome/settings${JUMBLA_DPI:+-$JUMBLA_DPI}.reg
    # Above 144 pixels per inch the window no longer fits 768 pixels high: those desktops take
    # the whole virtual display.
    local desktop=1024x768
    [ "${JUMBLA_DPI:-96}" -gt 144 ] && desktop=1280x1024
    {
        printf 'REGEDIT4\n\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"="Default"\n\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"Default"="%s"\n\n' "$desktop"
        if [ -n "${JUMBLA_DPI:-}" ]; then
            printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n\n' \
                "$JUMBLA_DPI"
        fi
    } >"$reg"
    [ ${#as_user[@]} -gt 0 ] && chown "$user" "$reg"
    in_wine wine regedit /S "$reg" >/dev/null 2>&1
    # The density is read when the prefix's wineserver starts: end it so the next start sees it.
    in_wine wineserver -k >/dev/null 2>&1 || true
    in_wine wineserver -w >/dev/null 2>&1 || true
    "${as_user[@]}" touch "$ready"
}

exec 9>"$winehome/.lock-${JUMBLA_DPI:-default}"
flock 9
# A prefix made by another version of this script is made again.
ready=$prefix/.jumbla-ready-$(sha1sum "${BASH_SOURCE[0]}" | cut -c1-12)
if [ ! -e "$ready" ]; then
    if [ -d "$prefix" ]; then
        in_wine wineserver -k >/dev/null 2>&1 || true
        rm -rf "$prefix"
    fi
    make_prefix
fi
flock -u 9

status=0
in_wine wine "$program" "$@" || status=$?
exit "$status"
