#!/usr/bin/env bash
# Installs what is missing, builds the program and the command-line tools the
# README uses (not the tests), and starts the program with its default database.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build="${BUILD_DIR:-$root/build}"
source "$root/tools/program-targets.sh"
echo "run.sh: building the program, its default database, the test peer, sorel_catalogue and plan-bench into $build (not the tests), then starting $build/bin/sorel"
"$root/tools/install-deps.sh"
BUILD_TARGETS="$program_targets" "$root/tools/build.sh"
exec "$build/bin/sorel" "$@"
