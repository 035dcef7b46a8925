#!/usr/bin/env bash
# Builds everything and runs every test under Wine. Exits non-zero when any test fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/display.sh"
source "$root/scripts/lib/build.sh"

"$root/scripts/install-deps.sh"
jumbla_build "$root"
ensure_display
# One test at a time: the programs under test share the X display, its focus and its clipboard.
ctest --test-dir "$root/build" --output-on-failure --timeout 600
