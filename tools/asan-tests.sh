#!/usr/bin/env bash
# Builds every test program with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs them all; any finding, leaks included, fails.
# Each test program runs whole, in one process (the plan tests in a few
# processes, each running its share in a row): CTest's runs give every test
# a process of its own, and here the tests also meet what the ones before
# them left behind.
#
#   tools/asan-tests.sh [--filter PROGRAM=GTEST_FILTER]... [CMake arguments]
#
# --filter runs only those tests of that program (CI leaves out long searches
# that another stage runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${ASAN_BUILD_DIR:-$root/build-asan}"
declare -A filters=()
while [[ $# -gt 0 && $1 == --filter ]]; do
  filters[${2%%=*}]=${2#*=}
  shift 2
done
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" \
      -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# What the tests run and nothing else (no benchmarks).
cmake --build "$build" -j "$(nproc)" --target sorel_checks
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks of third-party libraries only, when there are any to name.
suppressions="$root/tools/lsan-suppressions.txt"
if [[ -f "$suppressions" ]]; then
  export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
command_for() {
  local name=$(basename "$1")
  echo "$1 --gtest_brief=1${filters[$name]:+ --gtest_filter=${filters[$name]}}"
}
failed=0
# The plan searches keep a processor busy: their program runs first, one
# process per processor at a time, in twice as many parts (GoogleTest's
# shards, each running its part of the tests in a row) so that the parts
# with the longest tests do not hold up the end.
cores=$(nproc)
shards=()
for ((shard = 0; shard < cores * 2; ++shard)); do
  shards+=("env GTEST_TOTAL_SHARDS=$((cores * 2)) GTEST_SHARD_INDEX=$shard $(command_for bin/plan_tests)")
done
"$root/tools/side-by-side.sh" --jobs "$cores" --timeout 1800 -- "${shards[@]}" || failed=1
# Most of the other programs wait on real time (a peer's answer, a protocol
# pause): several per processor, the longest first.
programs=()
for first in devices_widget_tests ui_widget_tests scan_widget_tests devices_tests scan_tests link_tests; do
  [[ -x bin/$first ]] && programs+=("bin/$first")
done
for program in bin/*_tests; do
  [[ $program == bin/plan_tests || " ${programs[*]} " == *" $program "* ]] || programs+=("$program")
done
commands=()
for program in "${programs[@]}"; do commands+=("$(command_for "$program")"); done
"$root/tools/side-by-side.sh" --jobs $((cores * 3)) --timeout 1800 -- "${commands[@]}" || failed=1
# The checks CTest runs beside the test programs (the generated files).
ctest --output-on-failure -j "$cores" --timeout 900 -LE test-program || failed=1
exit "$failed"
