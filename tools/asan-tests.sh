#!/usr/bin/env bash
# Builds every test program with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs them all; any finding, leaks included, fails.
# Each test program runs whole, in one process, as many at once as there are
# cores: CTest's runs give every test a process of its own, and here the
# tests also meet what the ones before them left behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${ASAN_BUILD_DIR:-$root/build-asan}"
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" \
      -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks of third-party libraries only, when there are any to name.
suppressions="$root/tools/lsan-suppressions.txt"
if [[ -f "$suppressions" ]]; then
  export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
logs=$(mktemp -d)
run_program() {
  local program=$1
  local log="$logs/$(basename "$program").log"
  if timeout 1800 "$program" --gtest_brief=1 >"$log" 2>&1; then
    echo "asan-tests: $(basename "$program") passed"
  else
    cat "$log"
    echo "asan-tests: $(basename "$program") FAILED"
    return 1
  fi
}
export -f run_program
export logs
failed=0
printf '%s\n' bin/*_tests | xargs -P "$(nproc)" -I{} bash -c 'run_program "$1"' _ {} || failed=1
# The checks CTest runs beside the test programs (the generated files).
ctest --output-on-failure -j "$(nproc)" --timeout 900 -LE test-program || failed=1
rm -rf "$logs"
exit "$failed"
