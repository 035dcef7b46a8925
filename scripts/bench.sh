#!/usr/bin/env bash
# Builds everything and runs the benchmarks under Wine: the generator against the bare system
# generator, then the program's start-up, auto mode, Generate and footprint against baselines,
# then a change of density against the window's first layout at that density, and changes of
# density against the same changes in the design's floor.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/build.sh"

"$root/scripts/install-deps.sh"
jumbla_build "$root" >/dev/null
source "$root/scripts/lib/display.sh"
ensure_display
"$root/scripts/wine.sh" "$root/build" "$root/build/generator_bench.exe"
"$root/scripts/wine.sh" "$root/build" "$root/build/startup_bench.exe"
# A change of density, in a prefix of each density it comes to.
for dpi in 96 120 144 192; do
    JUMBLA_DPI=$dpi "$root/scripts/wine.sh" "$root/build" "$root/build/dpi_change_bench.exe"
done
# Changes between 96, 144 and 192 from a prefix of 144, beside the design's floor.
JUMBLA_DPI=144 "$root/scripts/wine.sh" "$root/build" "$root/build/dpi_change_floor_bench.exe"
