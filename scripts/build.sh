#!/usr/bin/env bash
# Configures and builds into a folder: build.sh <folder> [cmake options...]
# RIDESCOPE_WERROR=ON in the environment makes every warning an error (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
cmake -S . -B "$dir" -G Ninja -DRIDESCOPE_WERROR="${RIDESCOPE_WERROR:-OFF}" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
