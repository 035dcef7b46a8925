#!/usr/bin/env bash
# Builds everything and runs the benchmarks under Wine: the generator against the bare system
# generator, then the program's start-up, auto mode, Generate and footprint against baselines.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/build.sh"

"$root/scripts/install-deps.sh"
jumbla_build "$root" >/dev/null
source "$root/scripts/lib/display.sh"
ensure_display
"$root/scripts/wine.sh" "$root/build" "$root/build/generator_bench.exe"
"$root/scripts/wine.sh" "$root/build" "$root/build/startup_bench.exe"
