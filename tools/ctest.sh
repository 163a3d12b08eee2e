#!/usr/bin/env bash
# Runs ctest in the build folder (arguments go to ctest, e.g. -N to list the
# tests) once no script configures or builds there, and keeps scripts from
# doing so until it ends (see tools/build.sh for the locks). A test run
# waiting for another says so in one line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
cd "$build"
exec {tests_lock}>"$build/.tests.lock"
if ! flock -n -x "$tests_lock"; then
  if flock -n -s "$tests_lock"; then
    flock -u "$tests_lock"
    echo "ctest.sh: tests are running in $build; waiting for them to end"
  else
    echo "ctest.sh: $build is being configured or built; waiting for that to end"
  fi
  flock -x "$tests_lock"
fi
# Alone first: listing the tests brings GoogleTest's lists of each program's
# tests up to date, which a test run beside would read half written. Then
# together with other test runs.
ctest -N >/dev/null 2>&1 || true
flock -s "$tests_lock"
ctest "$@" {tests_lock}>&-
