#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
# Arguments go to CMake (CI passes -DSOREL_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build="${BUILD_DIR:-$root/build}"
echo "test.sh: building everything into $build (program, tools, every test program), then running every test"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" "$@"
cd "$build"
# The plan searches' tests keep a processor busy: one per processor. Most of
# the others wait on real time (a peer's answer, a protocol pause): several
# per processor.
export QT_QPA_PLATFORM=offscreen
failed=0
ctest --output-on-failure -j "$(nproc)" --timeout 600 -L processor-bound || failed=1
ctest --output-on-failure -j $(($(nproc) * 4)) --timeout 600 -LE processor-bound || failed=1
exit "$failed"
