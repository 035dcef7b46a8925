#!/usr/bin/env bash
# Takes a screenshot of the main window at each screen density, for a person to look at:
#   screenshots.sh [--wine=8|10] [OUTPUT_FOLDER]    (default: /tmp/jumbla-shots)
# or makes the README's picture again: the window alone at 120 pixels per inch, cut to its frame:
#   screenshots.sh --readme           (writes docs/jumbla.png)
# --wine=10 takes them under Debian 13's Wine instead of Debian 12's (see lib/debian13.sh).
# --changes takes, beside the window of a fresh start at 96, 144 and 192 pixels per inch, the
# window started at 120 and then told that its density changed to that one, each cut to its frame:
#   screenshots.sh [--wine=8|10] --changes [OUTPUT_FOLDER]   (fresh-DPI.png, changed-120-to-DPI.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/display.sh"
source "$root/scripts/lib/build.sh"
source "$root/scripts/lib/debian13.sh"

export JUMBLA_WINE=8
case ${1:-} in
    --wine=8 | --wine=10)
        JUMBLA_WINE=${1#--wine=}
        shift
        ;;
esac
changes=false
if [ "${1:-}" = --changes ]; then
    changes=true
    shift
fi

# Inside Wine's virtual desktop each top-level window is an X window of its own, named by its
# caption and placed at the program's window rectangle; nothing is printed while there is none.
window_geometry() {
    xwininfo -name Jumbla 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { if (w) printf "%dx%d+%d+%d", w, h, x, y }' || true
}

# Starts a fresh copy of the program at a density, waits for its window and hands the window's
# X geometry (WIDTHxHEIGHT+LEFT+TOP, frame included) to a command that takes the picture.
# With a fourth argument, the window is first told that its density changed to that one.
shoot() {
    local dpi=$1 take=$2 target=$3 changed_to=${4:-}
    local folder pid geometry="" taken=false
    folder=$(mktemp -d)
    cp "$root/build/jumbla.exe" "$folder/"
    JUMBLA_AS_ROOT=1 JUMBLA_DPI=$dpi "$root/scripts/wine.sh" "$root/build" "$folder/jumbla.exe" &
    pid=$!
    # A prefix made anew takes about twenty seconds to show the window.
    for _ in $(seq "${JUMBLA_SHOT_WAIT:-60}"); do
        geometry=$(window_geometry)
        [ -n "$geometry" ] && break
        sleep 1
    done
    sleep 2 # the first paint, and the logo that is decoded after it
    if [ -n "$geometry" ] && [ -n "$changed_to" ]; then
        JUMBLA_AS_ROOT=1 JUMBLA_DPI=$dpi "$root/scripts/wine.sh" "$root/build" \
            "$root/build/change_density.exe" "$changed_to" || geometry=""
        sleep 2
    fi
    geometry=$(window_geometry)
    if [ -n "$geometry" ] && "$take" "$geometry" "$target"; then taken=true; fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    JUMBLA_AS_ROOT=1 JUMBLA_DPI=$dpi "$root/scripts/wine.sh" "$root/build" --end || true
    rm -rf "$folder"
    if [ "$taken" = false ]; then
        echo "No picture of the window at $dpi pixels per inch." >&2
        return 1
    fi
    echo "$target"
}

whole_screen() {
    import -window root "$2"
}

# The window's own pixels, without metadata, compressed hard but without loss.
window_only() {
    import -window root -crop "$1" +repage -strip \
        -define png:compression-level=9 -define png:compression-filter=5 "$2"
}

"$root/scripts/install-deps.sh" imagemagick x11-utils
if [ "$JUMBLA_WINE" = 10 ]; then debian13_ensure_root; fi
jumbla_build "$root" >/dev/null
ensure_display
if [ "${1:-}" = --readme ]; then
    mkdir -p "$root/docs"
    shoot 120 window_only "$root/docs/jumbla.png"
    exit
fi
out=${1:-/tmp/jumbla-shots}
mkdir -p "$out"
if [ "$changes" = true ]; then
    for dpi in 96 144 192; do
        shoot "$dpi" window_only "$out/fresh-$dpi.png"
        shoot 120 window_only "$out/changed-120-to-$dpi.png" "$dpi"
    done
    exit
fi
for dpi in 96 120 144 168 192; do
    shoot "$dpi" whole_screen "$out/jumbla-$dpi.png"
done
