#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), and starts it
# with its default database.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build="${BUILD_DIR:-$root/build}"
echo "run.sh: building the program, its default database and the test peer into $build (not the tests), then starting $build/bin/sorel"
"$root/tools/install-deps.sh"
BUILD_TARGETS="sorel sorel_default_database sorel_testpeer_tool" "$root/tools/build.sh"
exec "$build/bin/sorel" "$@"
