#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a fixed time:
#   fuzz/run.sh <seconds-per-target> [parallel runs, default 4] [target...]
# Without named targets it runs every one that fuzz/CMakeLists.txt defines.
# Fails on any crash, sanitizer report, leak, over-allocation or hang. The corpora grow in
# build-fuzz/corpus/<target> and are kept between runs; findings go to
# build-fuzz/artifacts/<target>/ (copy a fixed finding into fuzz/corpus/<target>/, which
# every run reads and the normal build replays as a test), each run's output to
# build-fuzz/logs/<target>.log.
# The real game files of tests/data seed the corpora, and those of the folder that
# RIDESCOPE_TESTDATA names (default ../shared/testdata) when it is there; a target takes
# the dictionary fuzz/<target>.dict where there is one, else fuzz/ridescope.dict;
# FUZZ_MAX_LEN bounds the input length (default 16384);
# RIDESCOPE_WERROR=ON makes every warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:?usage: fuzz/run.sh <seconds-per-target> [parallel runs] [target...]}
parallel=${2:-4}
shift $(( $# >= 2 ? 2 : 1 ))
testdata=${RIDESCOPE_TESTDATA:-$root/../shared/testdata}
max_len=${FUZZ_MAX_LEN:-16384}
dir=$root/build-fuzz

bash scripts/setup.sh
cmake -S . -B "$dir" -G Ninja -DRIDESCOPE_FUZZ=ON -DRIDESCOPE_WERROR="${RIDESCOPE_WERROR:-OFF}" >/dev/null
cmake --build "$dir" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))"

# The targets the build defines, as it lists them.
mapfile -t all_targets < "$dir/fuzz/targets.txt"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

rm -rf "$dir/seeds"
"$dir/fuzz/ridescope_fuzz_seeds" "$root/tests/data" "$dir/seeds"
if [ -d "$testdata" ]; then
  "$dir/fuzz/ridescope_fuzz_seeds" "$testdata" "$dir/seeds"
else
  echo "fuzz: no folder $testdata; seeds from tests/data and built inputs only"
fi

# A smaller quarantine than the default 256 MB keeps freed pictures from counting
# against the RSS limit.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:allocator_may_return_null=0:quarantine_size_mb=32
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local t=$1
  mkdir -p "$dir/corpus/$t" "$dir/artifacts/$t" "$dir/logs" "$dir/seeds/$t"
  local rc=0 dict=$root/fuzz/$t.dict
  [ -f "$dict" ] || dict=$root/fuzz/ridescope.dict
  "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=256 -malloc_limit_mb=256 \
    -max_len="$max_len" -dict="$dict" -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/$t/" "$dir/corpus/$t" "$dir/seeds/$t" "$root/fuzz/corpus/$t" \
    >"$dir/logs/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$dir/logs/$t.rc"
}

# A target passes when libFuzzer ended by its time limit, wrote no finding and the log
# holds no sanitizer report.
verdict() {
  local t=$1 log=$dir/logs/$1.log
  local rc findings
  rc=$(cat "$dir/logs/$t.rc" 2>/dev/null || echo 1)
  findings=$(find "$dir/artifacts/$t" -type f ! -name 'slow-unit-*' | wc -l)
  if [ "$rc" -ne 0 ] || [ "$findings" -ne 0 ] ||
     grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$log"; then
    echo FAIL
  else
    echo ok
  fi
}

for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* && -x $dir/fuzz/$t ]] || { echo "no fuzz target $t" >&2; exit 2; }
done
for t in "${targets[@]}"; do
  rm -rf "$dir/artifacts/$t" "$dir/logs/$t.rc"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_one "$t" &
done
wait

declare -A status
for t in "${targets[@]}"; do status[$t]=$(verdict "$t"); done

failed=0
passed=0
printf '%-20s %12s %8s %s\n' target executions corpus result
for t in "${targets[@]}"; do
  log=$dir/logs/$t.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  units=$(find "$dir/corpus/$t" -type f | wc -l)
  printf '%-20s %12s %8s %s\n' "$t" "${execs:-?}" "$units" "${status[$t]}"
  if [ "${status[$t]}" = ok ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "---- $log (last lines)"
    tail -n 40 "$log"
    ls "$dir/artifacts/$t"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
