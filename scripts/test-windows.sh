#!/usr/bin/env bash
# Builds the window-free core (platform without Qt, decoding, reports, drag and drop)
# and its tests for 64-bit Windows with MinGW-w64 in build-windows/, runs them under Wine
# in a temporary prefix, then lets the Linux build read the registry keys that the
# Windows tests wrote into that prefix. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# The Linux build's packages, then the cross compiler, Wine and GoogleTest's sources.
bash scripts/setup.sh g++-mingw-w64-x86-64-posix wine64 googletest

# The 64-bit loader and server are not on the PATH.
wine=$(dpkg -L wine64 | grep -x '.*/wine/wine64')
wineserver=$(dpkg -L wine64 | grep -x '.*/wine/wineserver64')
# Wine 8 maps the Windows shared data page at a fixed address; now and then a randomised
# layout has that address taken and the program ends before it starts ("failed to map the
# shared user data"), about once in 16,000 starts. Its processes run without randomisation.
emulator="setarch;$(uname -m);-R;$wine"
gtest_src=$(dirname "$(dpkg -L googletest | grep -x '.*/src/googletest/CMakeLists.txt')")
toolchain=$root/cmake/mingw-w64-x86_64.cmake
dir=$root/build-windows
jobs=$(nproc)

# GoogleTest built from its sources as a cross project of its own, once.
gtest_prefix=$dir/googletest/install
if [ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S "$gtest_src" -B "$dir/googletest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >/dev/null
  cmake --build "$dir/googletest/build" -j"$jobs"
  cmake --install "$dir/googletest/build" >/dev/null
fi

bash scripts/build.sh "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$gtest_prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DRIDESCOPE_GUI=OFF -DRIDESCOPE_BENCH=OFF

# The Linux build, for its reader of the prefix's registry file.
bash scripts/build.sh build

# A prefix of our own; its server is ended by that prefix, whatever happens.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ridescope-wine.XXXXXX")
cleanup() {
  WINEPREFIX=$prefix timeout 30 "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
# Wine's own errors stay on, so that a test that fails for Wine's sake says so.
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=fixme-all
# No Mono or Gecko installers: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The registry test writes HKEY_LOCAL_MACHINE only in the prefix this names.
export RIDESCOPE_WINE_PREFIX=$prefix

timeout 300 setarch "$(uname -m)" -R "$wine" wineboot --init >/dev/null 2>&1
status=0
timeout 1800 ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300 || status=$?

# The server writes the registry file when it ends, shortly after its last client.
timeout 60 "$wineserver" -w || status=1
if [ "$status" -eq 0 ]; then
  out=$(./build/registry_test --gtest_filter='WineRegistryFile.*' 2>&1) || status=$?
  echo "$out"
  if ! grep -q '^\[       OK \] WineRegistryFile\.' <<<"$out"; then
    echo "The Linux registry reader did not run against the Wine prefix" >&2
    status=1
  fi
fi
exit "$status"
