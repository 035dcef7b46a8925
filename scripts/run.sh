#!/usr/bin/env bash
# Builds the program and starts it under Wine, passing the arguments through: run.sh auto
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/build.sh"

"$root/scripts/install-deps.sh"
jumbla_build "$root" >/dev/null
JUMBLA_AS_ROOT=1 exec "$root/scripts/wine.sh" "$root/build" "$root/build/jumbla.exe" "$@"
