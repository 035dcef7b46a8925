#!/usr/bin/env bash
# Builds everything and runs every test under Wine. Exits non-zero when any test fails.
#   test.sh [--wine=8|10|both] [--jobs=N]
# 8 is Debian 12's Wine, the system's own; 10 is Debian 13's, from a root folder that is made the
# first time (see lib/debian13.sh). Both (the default, as CI runs it) runs the suite under each,
# with the same binaries; the checks of the build, the release and the workflows (label "once")
# run under the first Wine only.
# The tests run side by side, N at a time (the number of cores unless --jobs gives it): ctest
# hands each test that wants one a desktop of its own, an X display started here with Wine
# prefixes of its own (see wine.sh), from a resource file that lists N of them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/display.sh"
source "$root/scripts/lib/build.sh"
source "$root/scripts/lib/debian13.sh"

wines=(8 10)
jobs=$(nproc)
for argument in "$@"; do
    case $argument in
        --wine=8) wines=(8) ;;
        --wine=10) wines=(10) ;;
        --wine=both) wines=(8 10) ;;
        --jobs=*[!0-9]* | --jobs=0* | --jobs=) echo "--jobs wants a number of 1 or more" >&2; exit 2 ;;
        --jobs=*) jobs=${argument#--jobs=} ;;
        *) echo "usage: test.sh [--wine=8|10|both] [--jobs=N]" >&2; exit 2 ;;
    esac
done

"$root/scripts/install-deps.sh"
if [[ " ${wines[*]} " == *" 10 "* ]]; then debian13_ensure_root; fi
jumbla_build "$root"
ensure_display

# The desktops: one X display each, and the resource file that lists them for ctest.
desktop_displays=()
for ((desktop = 0; desktop < jobs; desktop++)); do
    start_display
    desktop_displays+=("$started_display")
done
export JUMBLA_DESKTOP_DISPLAYS="${desktop_displays[*]}"
resources=$root/build/desktops.json
{
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": ['
    for ((desktop = 0; desktop < jobs; desktop++)); do
        [ "$desktop" -gt 0 ] && printf ', '
        printf '{"id": "%d", "slots": 1}' "$desktop"
    done
    printf ']}]}\n'
} >"$resources"
# ctest's option that hands it that file, as its own help names it; a ctest without one cannot
# give the tests their desktops.
# awk reads the help to its end: a ctest cut off mid-write would fail the pipeline.
resources_option=$(ctest --help | awk '!found && $1 ~ /^--resource-.*-file$/ { print $1; found = 1 }')
if [ -z "$resources_option" ]; then
    echo "this ctest cannot hand out desktops: CMake 3.16 or later is needed" >&2
    exit 1
fi

# Prints which Wine the run is under, then runs ctest, which ends with its own summary line.
run_tests() {
    local wine=$1
    shift
    if [ "$wine" = 10 ]; then
        echo "Tests under Debian 13's $(debian13_wine_version)"
    else
        echo "Tests under Debian 12's $(wine --version 2>/dev/null)"
    fi
    JUMBLA_WINE=$wine ctest --test-dir "$root/build" --output-on-failure --timeout 600 \
        --parallel "$jobs" "$resources_option" "$resources" "$@"
}

status=0
first=true
for wine in "${wines[@]}"; do
    if [ "$first" = true ]; then
        run_tests "$wine" || status=1
        first=false
    else
        run_tests "$wine" --label-exclude '^once$' || status=1
    fi
done
exit "$status"
