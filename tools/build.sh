#!/usr/bin/env bash
# Configures and builds the project into build/ (Release with debug info).
# BUILD_TARGETS (space-separated) builds only those targets; unset, everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
# Qt's moc step keeps a timestamp that does not notice new files merged into
# a target; dropping it makes the step rescan (it reruns moc only where needed).
find "$build" -path "*_autogen/timestamp" -delete 2>/dev/null || true
read -r -a targets <<<"${BUILD_TARGETS:-}"
cmake --build "$build" -j "$(nproc)" ${targets[@]+--target "${targets[@]}"}
