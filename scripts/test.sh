#!/usr/bin/env bash
# Builds everything and runs every test under Wine. Exits non-zero when any test fails.
#   test.sh [--wine=8|10|both] [--jobs=N]
# 8 is Debian 12's Wine, the system's own; 10 is Debian 13's, from a root folder that is made the
# first time (see lib/debian13.sh). Both (the default, as CI runs it) runs the suite under each,
# with the same binaries; the checks of the build, the release and the workflows (label "once")
# run under the first Wine only.
# The tests run side by side, N at a time (the number of cores unless --jobs gives it): ctest
# hands each test that wants one a desktop of its own, an X display started here with Wine
# prefixes of its own (see wine.sh), from a resource file that lists N of them. Each Wine's run
# starts once the run before it is down to its last test (the longest, started first), and the
# checks of the build, the release and the workflows start once the last Wine's run is: the
# cores stay busy, but never with much more than one test each, which a loaded machine runs far
# slower. Each run's output is printed whole once it has ended, in that order. With --jobs=1
# everything runs one test after another, the checks in the first Wine's run.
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
ensure_display

# Every Wine's prepared prefixes, one for each density the tests take, are made beside the build
# where they are not ready: a prefix's first start is mostly waiting, and the tests would wait for
# it at the start of each Wine's run.
mkdir -p "$root/build"
read -r -a densities <"$root/tests/densities.txt"
preparing=()
for wine in "${wines[@]}"; do
    for density in "" "${densities[@]}"; do
        JUMBLA_WINE=$wine JUMBLA_DPI=$density "$root/scripts/wine.sh" "$root/build" --prepare &
        preparing+=("$!:$wine:$density")
    done
done
# In the background too, so that a failed build still waits for them.
jumbla_build "$root" &
built=true
wait "$!" || built=false
for job in "${preparing[@]}"; do
    IFS=: read -r pid wine density <<<"$job"
    if ! wait "$pid"; then
        echo "Wine $wine's prepared prefix${density:+ of $density pixels per inch} was not made" >&2
        built=false
    fi
done
[ "$built" = true ] || exit 1

# The desktops: one X display each, a set for each Wine since their runs overlap, and the
# resource file that lists them for ctest.
declare -A displays_of
for wine in "${wines[@]}"; do
    displays=()
    for ((desktop = 0; desktop < jobs; desktop++)); do
        start_display
        displays+=("$started_display")
    done
    displays_of[$wine]="${displays[*]}"
done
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

# Prints which Wine the run is under.
wine_version() {
    if [ "$1" = 10 ]; then
        echo "Tests under Debian 13's $(debian13_wine_version)"
    else
        echo "Tests under Debian 12's $(wine --version 2>/dev/null)"
    fi
}

if [ "$jobs" -eq 1 ]; then
    status=0
    first=true
    for wine in "${wines[@]}"; do
        wine_version "$wine"
        once=()
        [ "$first" = true ] || once=(--label-exclude '^once$')
        first=false
        JUMBLA_WINE=$wine JUMBLA_DESKTOP_DISPLAYS="${displays_of[$wine]}" ctest \
            --test-dir "$root/build" --output-on-failure --timeout 600 "$resources_option" \
            "$resources" "${once[@]}" || status=1
    done
    exit "$status"
fi

# Each run of ctest has a test folder of its own, which takes in the build's tests, so that its
# logs and the times it measured (the longest first next time) are its own.
runs=$root/build/runs
mkdir -p "$runs"
rm -f "$runs"/*.log "$runs"/*.count

# Starts ctest in the background in the run's folder, at that niceness, its output to the run's
# log:
#   start_run NAME WINE NICENESS [CTEST OPTION ...]
declare -A pid_of
start_run() {
    local name=$1 wine=$2 niceness=$3
    shift 3
    mkdir -p "$runs/$name"
    printf 'subdirs("%s")\n' "$root/build" >"$runs/$name/CTestTestfile.cmake"
    # How many tests the run has: it is down to its last when all but one have ended.
    ctest --test-dir "$runs/$name" -N "$@" | awk '/^Total Tests:/ { print $3 }' >"$runs/$name.count"
    JUMBLA_WINE=$wine JUMBLA_DESKTOP_DISPLAYS="${displays_of[$wine]:-}" nice -n "$niceness" \
        ctest --test-dir "$runs/$name" --output-on-failure "$@" >>"$runs/$name.log" 2>&1 &
    pid_of[$name]=$!
}

# Waits until the run has ended, or has started every test and has at most one still running.
wait_for_last_test() {
    local name=$1 count started ended
    count=$(cat "$runs/$name.count")
    while kill -0 "${pid_of[$name]}" 2>/dev/null; do
        started=$(grep -cE '^ +Start +[0-9]+: ' "$runs/$name.log" || true)
        ended=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#' "$runs/$name.log" || true)
        [ "$started" -ge "$count" ] && [ "$ended" -ge $((count - 1)) ] && return 0
        sleep 1
    done
}

parallel=(--parallel "$jobs" --timeout 600 "$resources_option" "$resources")
started_at=$SECONDS
order=()
for wine in "${wines[@]}"; do
    [ ${#order[@]} -gt 0 ] && wait_for_last_test "${order[-1]}"
    wine_version "$wine" >"$runs/wine$wine.log"
    start_run "wine$wine" "$wine" 0 "${parallel[@]}" --label-exclude '^once$'
    order+=("wine$wine")
done
# Their builds give way to the last test still running, which answers within time limits.
wait_for_last_test "${order[-1]}"
echo "Checks of the build, the release and the workflows" >"$runs/once.log"
start_run once "${wines[0]}" 10 --parallel 3 --timeout 1800 --label-regex '^once$'
order+=(once)

# Each run's output, whole and in order, as each one ends.
status=0
for name in "${order[@]}"; do
    wait "${pid_of[$name]}" || status=1
    cat "$runs/$name.log"
done
echo "The runs side by side took $((SECONDS - started_at)) s in all"
exit "$status"
