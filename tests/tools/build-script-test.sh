#!/usr/bin/env bash
# tools/build.sh on a small Qt project laid out as ours is (its moc targets
# through cmake/AutomocFollowsSources.cmake, sources added from another
# folder's list and found by a glob):
#  - run again with nothing changed, it does no work (no moc step, nothing
#    compiled or linked), so that ./run.sh starts at once;
#  - a new Q_OBJECT class that a merge lists in another folder's
#    CMakeLists.txt, or that a glob finds, is compiled by moc and links.
# Usage: build-script-test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$probe/tools" "$probe/cmake" "$probe/parts" "$probe/found"
cp "$source_dir/tools/build.sh" "$probe/tools/"
cp "$source_dir/cmake/AutomocFollowsSources.cmake" "$probe/cmake/"
cat >"$probe/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(MocProbe LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Core)
include(cmake/AutomocFollowsSources.cmake)
add_executable(listed)
sorel_automoc(listed)
target_link_libraries(listed PRIVATE Qt6::Core)
add_subdirectory(parts)
add_subdirectory(found)
EOF
cat >"$probe/found/CMakeLists.txt" <<'EOF'
file(GLOB found_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_executable(globbed ${found_sources})
sorel_automoc(globbed)
target_link_libraries(globbed PRIVATE Qt6::Core)
EOF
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

# Unoptimised, without debug information: the probe only has to link.
build() {
  BUILD_DIR="$probe/build" BUILD_TARGETS="" BUILD_TYPE=Debug "$probe/tools/build.sh" -DCMAKE_CXX_FLAGS_DEBUG= \
    >"$probe/output" 2>&1 || fail "$1: the build failed: $(cat "$probe/output")"
}
build "the first build"
build "the second build"
grep -q "no work to do" "$probe/output" || fail "a second build with nothing changed did work: $(cat "$probe/output")"

# A merge lists a class in the other folder's CMakeLists.txt and brings one
# into the globbed folder, where nothing else changes.
qobject_class "$probe/parts" Merged
echo 'target_sources(listed PRIVATE main.cpp First.cpp Merged.cpp)' >"$probe/parts/CMakeLists.txt"
qobject_class "$probe/found" Arrived
build "the build after the merge"
build "the build after that"
grep -q "no work to do" "$probe/output" || fail "a build with nothing changed did work: $(cat "$probe/output")"
echo "build-script-test: an up-to-date build does no work; new Q_OBJECT classes are compiled by moc"
