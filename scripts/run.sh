#!/usr/bin/env bash
# Sets up, builds and starts Ridescope.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
exec ./build/Ridescope "$@"
