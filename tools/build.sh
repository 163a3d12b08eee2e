#!/usr/bin/env bash
# Configures and builds the project into build/ (Release with debug info).
# BUILD_TARGETS (space-separated) builds only those targets; unset or empty,
# everything. BUILD_FIRST (space-separated) builds those targets first.
# Arguments go to CMake.
#
# Scripts started side by side in one build folder share it through three
# locks there, always taken in this order:
#  .built.lock  held by a build until it has built its first targets
#               (BUILD_FIRST, else all it builds), which it then lists in .built.
#               A build that waits for just targets listed there goes on as
#               soon as they are built by the build running now.
#  .build.lock  one build at a time: Ninja keeps one build record per folder.
#  .tests.lock  configuring, and building anything, change what tests read
#               (CMake rewrites the lists of GoogleTest's tests, a build
#               replaces programs that tests run): they hold it alone, while
#               tools/ctest.sh's test runs hold it together.
# A script that has to wait says so in one line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
build_type="${BUILD_TYPE:-RelWithDebInfo}"
read -r -a targets <<<"${BUILD_TARGETS:-}"
read -r -a first <<<"${BUILD_FIRST:-}"
mkdir -p "$build"
exec {built_lock}>"$build/.built.lock" {build_lock}>"$build/.build.lock" {tests_lock}>"$build/.tests.lock"

# take FD MODE MESSAGE: takes the lock, first printing MESSAGE if it must wait.
waited=
take() {
  flock -n "$2" "$1" && return
  echo "build.sh: $3"
  waited=1
  flock "$2" "$1"
}

# Whether the build running now has built the targets asked for, and nothing
# asks this one to configure. Called holding .built.lock while another holds
# .build.lock: that one took both and wrote .built when it left .built.lock.
built_by_running_build() {
  (($# == 0)) && ((${#targets[@]})) || return 1
  grep -qxF "CMAKE_BUILD_TYPE:STRING=$build_type" "$build/CMakeCache.txt" 2>/dev/null || return 1
  local built target
  { read -r built <"$build/.built"; } 2>/dev/null || return 1
  for target in "${targets[@]}"; do
    [[ " $built " == *" $target "* ]] || return 1
  done
}

# Whether CMake must run first: no build system yet, arguments for it, another
# build type, or Ninja would regenerate build.ninja (a globbed folder or one of
# build.ninja's inputs changed) before building. Changes nothing tests read.
needs_configure() {
  (($#)) && return 0
  [[ -f $build/build.ninja ]] || return 0
  grep -qxF "CMAKE_BUILD_TYPE:STRING=$build_type" "$build/CMakeCache.txt" 2>/dev/null || return 0
  # The globs' check Ninja runs first on every build; it touches only its stamp,
  # an input of build.ninja, when a globbed folder changed.
  if [[ -f $build/CMakeFiles/VerifyGlobs.cmake ]]; then
    cmake -P "$build/CMakeFiles/VerifyGlobs.cmake" >/dev/null 2>&1
  fi
  local inputs input
  mapfile -t inputs < <(cd "$build" && ninja -t query build.ninja |
    awk '/^  input:/ { on = 1; next } /^  [a-z]/ { on = 0 } on { sub(/^    (\|\| |\| )?/, ""); print }')
  ((${#inputs[@]})) || return 0
  for input in "${inputs[@]}"; do
    [[ $input == /* ]] || input="$build/$input"
    [[ -e $input && ! $input -nt $build/build.ninja ]] || return 0
  done
  return 1
}

# Whether building these targets (none: everything) has work to do. A dry run
# of a manifest that includes build.ninja: Ninja's dry run of build.ninja
# itself stops at the globs' check, which it cannot tell unchanged.
has_work() {
  echo "include build.ninja" >"$build/.dry-run.ninja"
  local plan
  plan=$(ninja -C "$build" -f .dry-run.ninja -n "$@")
  [[ $plan != *"ninja: no work to do."* ]]
}

if ((${#targets[@]})); then
  take "$built_lock" -x "another build into $build is running; waiting until it has built ${targets[*]} or has ended"
else
  take "$built_lock" -x "another build into $build is running; waiting for it to end"
fi
if ! flock -n -x "$build_lock"; then
  if built_by_running_build "$@"; then
    echo "build.sh: the build running in $build has built ${targets[*]}; going on without waiting for the rest of it"
    exit 0
  fi
  if [[ -z $waited ]]; then
    echo "build.sh: another build into $build is running; waiting for it to end"
  elif ((${#targets[@]})); then
    echo "build.sh: the running build has not built ${targets[*]}; waiting for it to end"
  fi
  waited=1
  flock -x "$build_lock"
fi
[[ -z $waited ]] || echo "build.sh: the other build has ended; building"
# Nothing of this build is built yet.
echo >"$build/.built"

holds_tests=
if needs_configure "$@"; then
  take "$tests_lock" -x "tests are running in $build; waiting for them to end before configuring it"
  holds_tests=1
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
fi

# BUILD_FIRST first, if set; then BUILD_TARGETS (unset: everything).
steps=("${targets[*]}")
if ((${#first[@]})); then
  steps=("${first[*]}" "${targets[*]}")
fi
for i in "${!steps[@]}"; do
  read -r -a step_targets <<<"${steps[i]}"
  if [[ -z $holds_tests ]] && has_work "${step_targets[@]}"; then
    take "$tests_lock" -x "tests are running in $build; waiting for them to end before building"
    holds_tests=1
  fi
  cmake --build "$build" -j "$(nproc)" ${step_targets[@]+--target "${step_targets[@]}"}
  if ((i == 0)); then
    echo "${steps[0]}" >"$build/.built"
    flock -u "$built_lock"
  fi
done
