#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, then lists the tests that were skipped
# and why (real game files not found, decoder paths this processor lacks).
#   --sanitize  the same under AddressSanitizer and UBSan, in a build folder of its own
#   --portable  the same built without the wide decoder paths (RIDESCOPE_WIDE=OFF), as a
#               Release build, whose optimiser warns where the others do not
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
case "${1:-}" in
  --sanitize)
    dir=build-sanitize
    bash scripts/build.sh "$dir" -DRIDESCOPE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --portable)
    dir=build-portable
    bash scripts/build.sh "$dir" -DRIDESCOPE_WIDE=OFF -DCMAKE_BUILD_TYPE=Release
    ;;
  "")
    dir=build
    bash scripts/build.sh "$dir"
    ;;
  *)
    echo "usage: scripts/test.sh [--sanitize | --portable]" >&2
    exit 2
    ;;
esac
rc=0
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --timeout 300 || rc=$?

# ctest names the skipped tests but not why: the reasons are in the tests' own output.
log=$dir/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  awk '
    /^\[ RUN      \] / { name = substr($0, 14); reason = ""; inReason = 0; next }
    / Skipped$/ && name != "" { inReason = 1; next }
    # gtest repeats the line in its summary; the first one ends the test.
    /^\[  SKIPPED \] / && name != "" {
      if (reason == "") reason = "(no reason given)"
      if (!(reason in count)) order[++reasons] = reason
      tests[reason] = tests[reason] "    " name "\n"
      count[reason]++
      total++
      name = ""
      inReason = 0
      next
    }
    inReason { reason = reason (reason == "" ? "" : " ") $0 }
    END {
      if (total == 0) exit
      printf "\n%d tests skipped:\n", total
      for (i = 1; i <= reasons; i++) printf "  %s\n%s", order[i], tests[order[i]]
    }' "$log"
fi
exit "$rc"
