#!/usr/bin/env bash
# Configures and builds the project into build/ (Release with debug info).
# BUILD_TARGETS (space-separated) builds only those targets; unset, everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
# Two builds in one folder spoil each other's build record (Ninja keeps one
# log): ./run.sh started while ./test.sh builds waits for it, and says so.
mkdir -p "$build"
exec {lock}>"$build/.build.lock"
if ! flock -n "$lock"; then
  echo "build.sh: another build into $build is running; waiting for it to end"
  flock "$lock"
  echo "build.sh: the other build has ended; building"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
read -r -a targets <<<"${BUILD_TARGETS:-}"
cmake --build "$build" -j "$(nproc)" ${targets[@]+--target "${targets[@]}"}
