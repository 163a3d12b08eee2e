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
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600
