#!/usr/bin/env bash
# Takes a screenshot of the main window at each screen density, for a person to look at:
#   screenshots.sh [OUTPUT_FOLDER]    (default: /tmp/jumbla-shots)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-/tmp/jumbla-shots}
source "$root/scripts/lib/display.sh"
source "$root/scripts/lib/build.sh"

"$root/scripts/install-deps.sh" imagemagick
jumbla_build "$root" >/dev/null
ensure_display
mkdir -p "$out"
for dpi in 96 120 144; do
    folder=$(mktemp -d)
    cp "$root/build/jumbla.exe" "$folder/"
    JUMBLA_AS_ROOT=1 JUMBLA_DPI=$dpi "$root/scripts/wine.sh" "$root/build" "$folder/jumbla.exe" &
    pid=$!
    sleep "${JUMBLA_SHOT_WAIT:-20}" # a prefix made anew takes this long to show a window
    import -window root "$out/jumbla-$dpi.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    JUMBLA_AS_ROOT=1 JUMBLA_DPI=$dpi WINEPREFIX="$root/build/wine-root/prefix-dpi$dpi" wineserver -k 2>/dev/null || true
    rm -rf "$folder"
    echo "$out/jumbla-$dpi.png"
done
