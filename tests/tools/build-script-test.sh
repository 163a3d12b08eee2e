#!/usr/bin/env bash
# tools/build.sh, tools/ctest.sh and test.sh on a small Qt project laid out as
# ours is (its moc targets through cmake/AutomocFollowsSources.cmake, sources
# added from another folder's list and found by a glob, a GoogleTest program
# whose tests CTest lists before each run):
#  - run again with nothing changed, a build does no work (no moc step,
#    nothing compiled or linked), so that ./run.sh starts at once;
#  - a new Q_OBJECT class that a merge lists in another folder's
#    CMakeLists.txt, or that a glob finds, is compiled by moc and links;
#  - test.sh ends with a line per stage and a last line that agrees with its
#    exit status;
#  - scripts side by side in one build folder: a second build waits for the
#    first and says so; one that needs only what the running build has built
#    goes on once it is built; a listing of the tests waits for a configure;
#    a build waits for the tests that run, unless it has nothing to do.
# Scripts are held inside a build step, a configure or a test by a gate: a
# fifo that the step reads until this test writes to it.
# Usage: build-script-test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
probe=$(mktemp -d)
declare -A pids=() outputs=()
cleanup() {
  local name
  for name in "${!pids[@]}"; do kill -- "-${pids[$name]}" 2>/dev/null || true; done
  rm -rf "$probe"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$probe/tools" "$probe/cmake" "$probe/parts" "$probe/found" "$probe/checks"
cp "$source_dir/tools/build.sh" "$source_dir/tools/ctest.sh" "$source_dir/test.sh" "$probe/tools/"
mv "$probe/tools/test.sh" "$probe/"
printf '#!/bin/sh\n' >"$probe/tools/install-deps.sh"
chmod +x "$probe/tools/install-deps.sh"
echo 'program_targets="listed"' >"$probe/tools/program-targets.sh"
cp "$source_dir/cmake/AutomocFollowsSources.cmake" "$probe/cmake/"
cat >"$probe/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(MocProbe LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Core)
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()
include(cmake/AutomocFollowsSources.cmake)
add_executable(listed)
sorel_automoc(listed)
target_link_libraries(listed PRIVATE Qt6::Core)
add_subdirectory(parts)
add_subdirectory(found)
# Listed before each run, as ours are; Bound.* labelled as the plan tests are.
add_executable(probe_tests checks/ProbeTests.cpp)
target_link_libraries(probe_tests PRIVATE GTest::gtest)
gtest_discover_tests(probe_tests DISCOVERY_MODE PRE_TEST TEST_FILTER "Bound.*"
                     PROPERTIES LABELS test-program-processor-bound)
gtest_discover_tests(probe_tests DISCOVERY_MODE PRE_TEST TEST_FILTER "-Bound.*")
# A build step that always runs when asked for, and a configure held once
# (the lists of tests above are being rewritten meanwhile).
add_custom_target(gate COMMAND sh ${CMAKE_SOURCE_DIR}/gate.sh build)
if(PROBE_HOLD_CONFIGURE)
  unset(PROBE_HOLD_CONFIGURE CACHE)
  execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/gate.sh configure)
endif()
EOF
cat >"$probe/found/CMakeLists.txt" <<'EOF'
file(GLOB found_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_executable(globbed ${found_sources})
sorel_automoc(globbed)
target_link_libraries(globbed PRIVATE Qt6::Core)
EOF
cat >"$probe/checks/ProbeTests.cpp" <<'EOF'
#include <gtest/gtest.h>
#include <cstdlib>
TEST(Bound, Passes) {}
TEST(Probe, Passes) {}
TEST(Probe, FailsWhenAsked) { EXPECT_EQ(std::getenv("PROBE_FAIL"), nullptr); }
TEST(Probe, Gate) {
    if (const char* gate = std::getenv("PROBE_GATE")) EXPECT_EQ(std::system(gate), 0);
}
int main(int argc, char** argv) {
    if (std::getenv("PROBE_UNLISTABLE")) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
EOF
# Held only in a script started by start(): it notes the step in steps, says
# so on the script's output and waits until release() writes to hold.
cat >"$probe/gate.sh" <<'EOF'
[ -n "${GATE_SIGNAL:-}" ] || exit 0
dir=$(dirname "$0")
echo "$GATE_NAME's $1 held" >>"$dir/steps"
echo "gate: holding the $1" >"$GATE_SIGNAL"
cat "$dir/hold" >/dev/null
echo "$GATE_NAME's $1 released" >>"$dir/steps"
EOF
mkfifo "$probe/hold"
# A Q_OBJECT class in DIR/NAME.h and NAME.cpp; its constructor needs moc's output to link.
qobject_class() {
  local dir=$1 name=$2
  printf '#pragma once\n#include <QObject>\nclass %s : public QObject {\n    Q_OBJECT\npublic:\n    %s();\n};\n' \
    "$name" "$name" >"$dir/$name.h"
  printf '#include "%s.h"\n%s::%s() {}\n' "$name" "$name" "$name" >"$dir/$name.cpp"
}
qobject_class "$probe/parts" First
printf '#include "First.h"\nint main() { First first; return 0; }\n' >"$probe/parts/main.cpp"
echo 'target_sources(listed PRIVATE main.cpp First.cpp)' >"$probe/parts/CMakeLists.txt"
qobject_class "$probe/found" Found
printf '#include "Found.h"\nint main() { Found found; return 0; }\n' >"$probe/found/main.cpp"

export BUILD_DIR="$probe/build" BUILD_TYPE=Debug
unset BUILD_TARGETS BUILD_FIRST PROBE_FAIL PROBE_GATE PROBE_UNLISTABLE GATE_SIGNAL

# Unoptimised, without debug information (kept in the cache): the probe only has to link.
build() {
  local what=$1
  shift
  "$probe/tools/build.sh" "$@" >"$probe/output" 2>&1 || fail "$what: the build failed: $(cat "$probe/output")"
}
build "the first build" -DCMAKE_CXX_FLAGS_DEBUG=
build "the second build"
grep -q "no work to do" "$probe/output" || fail "a second build with nothing changed did work: $(cat "$probe/output")"

# A merge lists a class in the other folder's CMakeLists.txt and brings one
# into the globbed folder, where nothing else changes.
qobject_class "$probe/parts" Merged
echo 'target_sources(listed PRIVATE main.cpp First.cpp Merged.cpp)' >"$probe/parts/CMakeLists.txt"
qobject_class "$probe/found" Arrived
build "the build after the merge"
grep -q "Arrived.cpp.o" "$probe/output" || fail "the class the glob finds was not compiled: $(cat "$probe/output")"
build "the build after that"
grep -q "no work to do" "$probe/output" || fail "a build with nothing changed did work: $(cat "$probe/output")"
echo "build-script-test: an up-to-date build does no work; new Q_OBJECT classes are compiled by moc"

# test.sh's last lines: a line per stage, then the verdict of its exit status.
# A program that cannot list its tests is listed again once it is newer.
verdicts=(
  # environment | exit status | the processor-bound stage | the other stage | last line
  "PROBE_OK=1|0|1 ran, 0 failed|3 ran, 0 failed|test.sh: 4 passed, 0 failed"
  "PROBE_FAIL=1|1|1 ran, 0 failed|3 ran, 1 failed|test.sh: 3 passed, 1 failed"
  "PROBE_UNLISTABLE=1|1|could not run: ctest ran no test and exited 8 (see its errors above)|could not run: ctest ran no test and exited 8 (see its errors above)|test.sh: FAILED: not every stage of tests ran"
)
for row in "${verdicts[@]}"; do
  IFS='|' read -r environment status bound others last <<<"$row"
  touch "$probe/build/probe_tests"
  actual=0
  env "$environment" "$probe/test.sh" >"$probe/output" 2>&1 || actual=$?
  [[ $actual == "$status" ]] || fail "test.sh with $environment exited $actual, not $status: $(cat "$probe/output")"
  expected=$(printf 'test.sh: the processor-bound tests, one per processor: %s\ntest.sh: the other tests, four per processor: %s\n%s' \
    "$bound" "$others" "$last")
  [[ $(tail -n 3 "$probe/output") == "$expected" ]] ||
    fail "test.sh with $environment ended with $(tail -n 3 "$probe/output"), not $expected"
done
echo "build-script-test: test.sh ends with a line per stage and its verdict"

# start NAME [VARIABLE=VALUE]... COMMAND...: runs COMMAND in the background
# (a process group of its own); its output is read with wait_for and finish.
start() {
  local name=$1 fd
  shift
  mkfifo "$probe/$name.out"
  : >"$probe/$name.log"
  GATE_SIGNAL="$probe/$name.out" GATE_NAME=$name setsid env "$@" >"$probe/$name.out" 2>&1 &
  pids[$name]=$!
  exec {fd}<"$probe/$name.out"
  outputs[$name]=$fd
}
# wait_for NAME PATTERN: reads NAME's output up to a line matching PATTERN,
# which it leaves in $seen; false at the output's end.
wait_for() {
  while IFS= read -r seen <&"${outputs[$1]}"; do
    echo "$seen" >>"$probe/$1.log"
    [[ $seen =~ $2 ]] && return 0
  done
  return 1
}
# finish NAME: reads NAME's output to its end; NAME's exit status.
finish() {
  cat <&"${outputs[$1]}" >>"$probe/$1.log"
  local status=0
  wait "${pids[$1]}" || status=$?
  unset "pids[$1]"
  exec {outputs[$1]}<&-
  rm "$probe/$1.out"
  return "$status"
}
log() { cat "$probe/$1.log"; }
release() { echo >"$probe/hold"; }

# Two builds: the second waits for the first and says so; their steps do not
# interleave.
: >"$probe/steps"
start A BUILD_TARGETS=gate "$probe/tools/build.sh"
wait_for A "gate: holding" || fail "the first build did not reach its gate: $(log A)"
start B BUILD_TARGETS="gate listed" "$probe/tools/build.sh"
wait_for B "waiting|gate: holding" || fail "the second build ended while the first was held: $(log B)"
[[ $seen == *waiting* ]] || fail "the second build did not wait for the first: $(log B)"
release
finish A || fail "the first build failed: $(log A)"
wait_for B "gate: holding" || fail "the second build did not reach its gate: $(log B)"
release
finish B || fail "the second build failed: $(log B)"
[[ $(<"$probe/steps") == $'A\'s build held\nA\'s build released\nB\'s build held\nB\'s build released' ]] ||
  fail "the builds' steps interleaved: $(<"$probe/steps")"
echo "build-script-test: a second build waits for the first, and says so"

# A build that first builds listed: a build of just listed waits until it is
# built, then goes on while the rest is built; one of other targets waits for
# the end.
start A BUILD_FIRST="gate listed" BUILD_TARGETS=gate "$probe/tools/build.sh"
wait_for A "gate: holding" || fail "the build did not reach its first gate: $(log A)"
start B BUILD_TARGETS=listed "$probe/tools/build.sh"
wait_for B "waiting" || fail "a build of listed did not wait for the running build to build it: $(log B)"
release
wait_for A "gate: holding" || fail "the build did not reach its second gate: $(log A)"
wait_for B "going on|waiting" || fail "a build of listed ended without going on: $(log B)"
[[ $seen == *"has built listed; going on"* ]] || fail "a build of listed did not go on once listed was built: $(log B)"
finish B || fail "a build of listed failed while the running build had built it: $(log B)"
start C BUILD_TARGETS=globbed "$probe/tools/build.sh"
wait_for C "waiting|gate: holding" || fail "a build of globbed ended while the running build held: $(log C)"
[[ $seen == *waiting* ]] || fail "a build of globbed did not wait for the running build: $(log C)"
release
finish A || fail "the build of listed first failed: $(log A)"
finish C || fail "the build of globbed failed: $(log C)"
echo "build-script-test: a build of what the running build has built goes on once it is built"

# A listing of the tests while another script configures waits for it (the
# lists of GoogleTest's tests include themselves until CMake has generated).
start A "$probe/tools/build.sh" -DPROBE_HOLD_CONFIGURE=ON
wait_for A "gate: holding" || fail "the configure did not reach its gate: $(log A)"
start L "$probe/tools/ctest.sh" -N
wait_for L "waiting" || fail "a listing of the tests did not wait for the configure: $(log L)"
release
finish A || fail "the held configure failed: $(log A)"
finish L || fail "the listing failed: $(log L)"
grep -q "Total Tests: 4" "$probe/L.log" || fail "the listing did not list the four tests: $(log L)"
echo "build-script-test: a listing of the tests waits for a configure"

# While tests run, a build with nothing to do goes on; one that must configure
# (a globbed folder changed) waits for them.
start T PROBE_GATE="sh $probe/gate.sh test" "$probe/tools/ctest.sh" -R Probe.Gate
wait_for T "gate: holding" || fail "the test did not reach its gate: $(log T)"
start U "$probe/tools/build.sh"
! wait_for U "waiting" || fail "a build with nothing to do waited for the tests: $(log U)"
finish U || fail "a build with nothing to do failed while tests ran: $(log U)"
qobject_class "$probe/found" Later
start V "$probe/tools/build.sh"
wait_for V "waiting" || fail "a build that configures did not wait for the tests: $(log V)"
release
finish T || fail "the held test failed: $(log T)"
finish V || fail "the build after the tests failed: $(log V)"
echo "build-script-test: a build waits for the tests that run when it has work to do"
