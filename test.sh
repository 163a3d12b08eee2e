#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
# Arguments go to CMake (CI passes -DSOREL_WERROR=ON).
# Ends with a line per stage of tests (how many ran and failed, or why it
# could not run) and a last line whose verdict is the exit status's:
# `test.sh: N passed, N failed` when every stage ran, else a FAILED line.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build="${BUILD_DIR:-$root/build}"
source "$root/tools/program-targets.sh"
echo "test.sh: building everything into $build (first what ./run.sh needs, then every test program), then running every test"
"$root/tools/install-deps.sh"
if ! BUILD_FIRST="$program_targets" "$root/tools/build.sh" "$@"; then
  echo "test.sh: FAILED: the build failed (see above); no test ran"
  exit 1
fi

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
export QT_QPA_PLATFORM=offscreen
passed=0 failed=0 skipped=0 stages_run=1
stage_lines=() failed_tests=()

# An attribute of the test suite in a JUnit file of ctest's.
suite_count() {
  awk -v name="$2" '{ if (match($0, name "=\"[0-9]+\"")) { print substr($0, RSTART + length(name) + 2, RLENGTH - length(name) - 3); exit } }
                    /^[[:space:]]*>[[:space:]]*$/ { exit }' "$1"
}

# stage DESCRIPTION CTEST_ARGUMENTS...: runs one stage and notes its outcome.
stage() {
  local description=$1 status=0
  shift
  local junit="$results/stage${#stage_lines[@]}.xml"
  "$root/tools/ctest.sh" --output-on-failure --timeout 600 --output-junit "$junit" "$@" || status=$?
  local tests=0 failures=0 not_run=0
  if [[ -s $junit ]]; then
    tests=$(suite_count "$junit" tests)
    failures=$(suite_count "$junit" failures)
    not_run=$(($(suite_count "$junit" disabled) + $(suite_count "$junit" skipped)))
    mapfile -t -O "${#failed_tests[@]}" failed_tests < <(sed -n 's/^\t*<testcase name="\([^"]*\)".* status="fail">$/\1/p' "$junit")
  fi
  local outcome
  if ((tests == 0 && status == 0)); then
    outcome="could not run: ctest found no tests"
    stages_run=0
  elif ((tests == 0)); then
    outcome="could not run: ctest ran no test and exited $status (see its errors above)"
    stages_run=0
  elif ((status != 0 && failures == 0)); then
    outcome="could not run whole: ctest exited $status with no failed test (see its errors above)"
    stages_run=0
  else
    outcome="$((tests - not_run)) ran, $failures failed"
    ((not_run == 0)) || outcome+=", $not_run skipped"
    passed=$((passed + tests - not_run - failures)) failed=$((failed + failures)) skipped=$((skipped + not_run))
  fi
  stage_lines+=("test.sh: $description: $outcome")
}

# The plan searches' tests keep a processor busy: one per processor. Most of
# the others wait on real time (a peer's answer, a protocol pause): several
# per processor.
stage "the processor-bound tests, one per processor" -j "$(nproc)" -L processor-bound
stage "the other tests, four per processor" -j $(($(nproc) * 4)) -LE processor-bound

echo
for name in "${failed_tests[@]}"; do echo "test.sh: failed: $name"; done
printf '%s\n' "${stage_lines[@]}"
if ((!stages_run)); then
  echo "test.sh: FAILED: not every stage of tests ran"
  exit 1
fi
echo "test.sh: $passed passed, $failed failed$( ((skipped == 0)) || echo ", $skipped skipped")"
((failed == 0))
