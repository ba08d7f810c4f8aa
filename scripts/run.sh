#!/usr/bin/env bash
# Sets up, builds and starts Ridescope. The program starts in the folder this is run
# from, which it opens when the game's folder is not recorded.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" build
exec "$root/build/Ridescope" "$@"
