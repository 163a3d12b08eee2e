#!/usr/bin/env bash
# Runs test programs side by side: each argument is one command line (split
# at spaces, never globbed), run in a process of its own, at most --jobs at
# once, started in the order given (put the longest first). Many test programs
# spend most of their time waiting on real time (a peer's answer, a protocol
# pause), so more of them than there are cores can run at once.
# Prints a line per program as it ends (its wall and processor seconds), then
# the output of each that failed; exits non-zero if any failed or outran
# --timeout seconds.
set -euo pipefail
jobs=$(nproc)
limit=1800
while [[ $# -gt 0 ]]; do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run_one() {
  local index=$1 line=$2 status=0
  local -a words
  read -r -a words <<<"$line"
  local TIMEFORMAT="%R %U %S"
  { time timeout "$limit" "${words[@]}" >"$logs/$index.log" 2>&1 || status=$?; } 2>"$logs/$index.time"
  echo "$status" >"$logs/$index.status"
  local verdict=passed
  [[ $status -eq 0 ]] || verdict="FAILED (exit $status)"
  awk -v line="$line" -v verdict="$verdict" \
    '{ printf "side-by-side: %s %s in %.0f s, %.0f s of processor\n", line, verdict, $1, $2 + $3 }' \
    "$logs/$index.time"
}

commands=("$@")
running=0
for index in "${!commands[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$index" "${commands[$index]}" &
  running=$((running + 1))
done
wait

failed=0
for index in "${!commands[@]}"; do
  if [[ "$(cat "$logs/$index.status")" != 0 ]]; then
    echo "side-by-side: output of ${commands[$index]}:"
    cat "$logs/$index.log"
    failed=1
  fi
done
exit "$failed"
