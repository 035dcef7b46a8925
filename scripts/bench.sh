#!/usr/bin/env bash
# Builds everything and runs the generator's benchmark under Wine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/build.sh"

"$root/scripts/install-deps.sh"
jumbla_build "$root" >/dev/null
"$root/scripts/wine.sh" "$root/build" "$root/build/generator_bench.exe"
