#!/usr/bin/env bash
# Builds every test program with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs them all; any finding, leaks included, fails.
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
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 900
