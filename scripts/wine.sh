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
# That Wine sees the build, the prefixes and the program's folder, and the folders that
# JUMBLA_WINE_SEES lists (separated by colons), at the same paths.
#
# A test (JUMBLA_TEST, set by tests/CMakeLists.txt) runs in prefixes no other running test uses:
#   JUMBLA_TEST=desktop  on the desktop ctest gave it (CTEST_RESOURCE_GROUP_0_DESKTOPS=id:K,...):
#                        the K-th X display of JUMBLA_DESKTOP_DISPLAYS and the prefixes of
#                        desktop-K; its Wine is ended when the test ends, so the next test there
#                        finds no window, focus or clipboard of it. Given no desktop (a ctest run
#                        without the resource file), the tests that want one take the prefixes of
#                        plain runs one test at a time.
#   JUMBLA_TEST=side     in the first free prefix folder side-K, on the display it was given.
# Every prefix is a copy of a prepared one (prepared/), made once per density with wineboot.
#   wine.sh BUILD_DIR --end      ends the Wine of the prefix that these settings pick.
#   wine.sh BUILD_DIR --prepare  makes the prepared prefix of JUMBLA_DPI's density (and the one
#                                it is copied from) unless it is ready, and runs nothing; the
#                                build need not be there yet.
set -euo pipefail
build=$(cd "$1" && pwd)
mode=run
case $2 in
    --end) mode=end ;;
    --prepare) mode=prepare ;;
esac
if [ "$mode" = run ]; then
    program=$(realpath "$2")
else
    program=$build/jumbla.exe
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
    reached=$program
    [ "$mode" = prepare ] && reached=$build
    if ! "${as_user[@]}" test -r "$reached"; then
        # The build folder is out of that user's reach: work from a copy in a folder of its own,
        # brought up to date by one test at a time and replaced whole, never written in place.
        winehome=/var/tmp/jumbla-$wine_name-$(printf '%s' "$build" | sha1sum | cut -c1-12)
        install -d -o "$user" "$winehome" "$winehome/bin"
        exec 8>"$winehome/bin.lock"
        flock 8
        for file in "$(dirname "$program")"/*.exe; do
            # Nothing is run while prefixes are prepared, perhaps while the build writes these.
            [ "$mode" = prepare ] && break
            copy=$winehome/bin/$(basename "$file")
            if ! cmp -s "$file" "$copy"; then
                install -o "$user" -m 0644 "$file" "$copy.new"
                mv -f "$copy.new" "$copy"
            fi
        done
        exec 8>&-
        program=$winehome/bin/$(basename "$program")
    fi
    install -d -o "$user" "$winehome"
fi
mkdir -p "$winehome"
if [ "$wine" = 10 ] && [ ${#as_user[@]} -gt 0 ]; then debian13_ensure_user "$user"; fi

# The folder of prefixes this run takes: a test's own (see above), or the one of plain runs.
place=$winehome
end_wine=false
case ${JUMBLA_TEST:-} in
    desktop)
        if [ -n "${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}" ]; then
            desktop=${CTEST_RESOURCE_GROUP_0_DESKTOPS#id:}
            desktop=${desktop%%,*}
            read -r -a displays <<<"${JUMBLA_DESKTOP_DISPLAYS:-}"
            if [ -z "${displays[$desktop]:-}" ]; then
                echo "desktop $desktop has no display in JUMBLA_DESKTOP_DISPLAYS" >&2
                exit 2
            fi
            export DISPLAY=${displays[$desktop]}
            place=$winehome/desktop-$desktop
            # Two runs of the suite on one build folder each have a desktop K: the second's
            # test waits for the first's.
            exec 7>"$winehome/.lock-desktop-$desktop"
            flock 7
        else
            exec 7>"$winehome/.lock-desktop"
            flock 7
        fi
        end_wine=true
        ;;
    side)
        slot=0
        while :; do
            exec 7>"$winehome/.lock-side-$slot"
            flock -n 7 && break
            exec 7>&-
            slot=$((slot + 1))
        done
        place=$winehome/side-$slot
        end_wine=true
        ;;
    '') ;;
    *) echo "JUMBLA_TEST must be desktop or side, not $JUMBLA_TEST" >&2; exit 2 ;;
esac
[ ${#as_user[@]} -gt 0 ] && install -d -o "$user" "$place" "$place/home"
mkdir -p "$place/home"

prefix_name=prefix${JUMBLA_DPI:+-dpi$JUMBLA_DPI}
prefix=$place/$prefix_name
# The Wine started here ends with this script when the display goes with it, so that none of its
# services is left to find the display gone.
if [ -z "${DISPLAY:-}" ]; then end_wine=true; fi
ensure_display

# Runs a command of the Wine in use, as the user the programs run as, in the given prefix.
# Debian 13's runs in its root folder, which sees this build, the prefixes' home and the
# program's folder at the same paths.
in_wine_at() {
    local at=$1
    shift
    # No offers to install Mono or Gecko, no menu entries made for the desktop that runs Wine (a
    # third of what a test's Wine costs to start) and no USB or game devices looked for.
    local overrides="mscoree,mshtml=;winemenubuilder.exe=d;winebus.sys,wineusb.sys=d"
    local wine_env=(env HOME="$place/home" WINEPREFIX="$at" WINEDEBUG=-all
                    WINEDLLOVERRIDES="$overrides" DISPLAY="$DISPLAY"
                    XAUTHORITY="${XAUTHORITY:-}" LANG=C.UTF-8)
    local seen=()
    [ -n "${JUMBLA_WINE_SEES:-}" ] && IFS=: read -r -a seen <<<"$JUMBLA_WINE_SEES"
    if [ "$wine" = 10 ]; then
        debian13_run "$build" "$winehome" "$(dirname "$program")" "${seen[@]}" -- \
            "${as_user[@]}" "${wine_env[@]}" "$@"
    else
        "${as_user[@]}" "${wine_env[@]}" "$@"
    fi
}
in_wine() { in_wine_at "$prefix" "$@"; }

if [ "$mode" = end ]; then
    [ -d "$prefix" ] && in_wine wineserver -k >/dev/null 2>&1 || true
    exit 0
fi

# A prefix made by another version of this script, or for another release of its Wine (whose
# first start would update the prefix's files in place, and the copies' with them), is made again.
if [ "$wine" = 10 ]; then
    wine_inf=$JUMBLA_DEBIAN13_ROOT/usr/share/wine/wine.inf
else
    wine_inf=/usr/share/wine/wine.inf
fi
# The script's text, not its path: started by another path (scripts/wine.sh, where the tests give
# the whole path), it would take every prefix for outdated and make it again under running tests.
stamp=$({ sha1sum <"${BASH_SOURCE[0]}"; stat -c %Y "$wine_inf"; } | sha1sum | cut -c1-12)

# Writes the registry settings every prefix has, with the density given (none: Wine's own).
settings_file() {
    local reg=$1 dpi=$2
    # Above 144 pixels per inch the window no longer fits 768 pixels high: those desktops take
    # the whole virtual display.
    local desktop=1024x768
    [ "${dpi:-96}" -gt 144 ] && desktop=1280x1024
    {
        printf 'REGEDIT4\n\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"="Default"\n\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"Default"="%s"\n\n' "$desktop"
        # The services Wine starts with each session that nothing here uses: the event log, plug
        # and play, and the network drivers. Left out, a session starts with a tenth less work.
        local service
        for service in Eventlog PlugPlay NDIS nsiproxy; do
            printf '[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\%s]\n' "$service"
            printf '"Start"=dword:00000004\n\n'
        done
        if [ -n "$dpi" ]; then
            printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n\n' "$dpi"
        fi
    } >"$reg"
    [ ${#as_user[@]} -gt 0 ] && chown "$user" "$reg"
    return 0
}

# Copies a prefix: its program files (nearly all of its 700 MB) as hard links, every other file
# whole. Wine writes a file with more than one link in place, as it does its registry files, so
# only files that nothing writes may be shared between prefixes.
copy_prefix() {
    local from=$1 to=$2
    cp -al "$from" "$to"
    (cd "$from" && find . -type f ! \( -name '*.dll' -o -name '*.exe' -o -name '*.nls' \
        -o -name '*.fon' -o -name '*.ttf' -o -name '*.sys' -o -name '*.drv' -o -name '*.ocx' \
        -o -name '*.cpl' -o -name '*.acm' -o -name '*.tlb' -o -name '*.ax' -o -name '*.ds' \
        -o -name '*.com' \) -print0) |
        while IFS= read -r -d '' file; do
            cp -p --remove-destination "$from/$file" "$to/$file"
        done
    rm -f "$to"/.jumbla-ready-*
}

# Makes a prefix folder anew, under its lock, unless it is ready: the prepared prefix of this
# density from the base one, the base one with wineboot, any other as a copy of the prepared one.
# A copy takes well under a second, against a first start's ten.
ensure_prefix() {
    local at=$1 from=$2 dpi=$3
    local ready=$at/.jumbla-ready-$stamp lock
    [ -e "$ready" ] && return 0
    exec {lock}>"$at.lock"
    flock "$lock"
    if [ ! -e "$ready" ]; then
        if [ -d "$at" ]; then
            in_wine_at "$at" wineserver -k >/dev/null 2>&1 || true
            rm -rf "$at"
        fi
        if [ -n "$from" ]; then
            copy_prefix "$from" "$at"
        else
            in_wine_at "$at" wineboot -i >/dev/null 2>&1
            # Debian's Wine does not find the fonts of its own package (MS Sans Serif, Tahoma,
            # and Marlett for the caption buttons) where they are installed: the prefix gets
            # copies.
            in_wine_at "$at" sh -c 'cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$1"' \
                fonts "$at/drive_c/windows/Fonts/"
        fi
        if [ -z "$from" ] || [ "$at" = "$prepared" ]; then
            local reg=$at.reg
            settings_file "$reg" "$dpi"
            in_wine_at "$at" wine regedit /S "$reg" >/dev/null 2>&1
            rm -f "$reg"
            # The density is read when the prefix's wineserver starts: end it so the next start
            # sees it.
            in_wine_at "$at" wineserver -k >/dev/null 2>&1 || true
            in_wine_at "$at" wineserver -w >/dev/null 2>&1 || true
        fi
        "${as_user[@]}" touch "$ready"
    fi
    exec {lock}>&-
}

base=$winehome/prepared/prefix
prepared=$winehome/prepared/$prefix_name
[ ${#as_user[@]} -gt 0 ] && install -d -o "$user" "$winehome/prepared"
mkdir -p "$winehome/prepared"
ensure_prefix "$base" "" ""
[ "$prepared" != "$base" ] && ensure_prefix "$prepared" "$base" "${JUMBLA_DPI:-}"
[ "$mode" = prepare ] && exit 0
ensure_prefix "$prefix" "$prepared" ""

if [ "$end_wine" = false ]; then
    in_wine wine "$program" "$@"
    exit
fi
# The program, then its Wine ended and waited for, in one call: each call costs a user switch,
# and under Debian 13's Wine a namespace with its mounts. Nothing to end is no fault.
then_end='wine "$@"; status=$?; { wineserver -k; wineserver -w; } >/dev/null 2>&1; exit $status'
in_wine sh -c "$then_end" wine "$program" "$@"
