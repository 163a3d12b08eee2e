#!/usr/bin/env bash
# plan-figures.sh BEFORE AFTER [LIMIT]: the plan search's figures of two
# builds of plan-bench, side by side in one run: for each case the exit, the
# candidate sets visited and the processor seconds (user + system) of each
# build, the two builds alternating case by case. LIMIT (seconds, default 60)
# cuts a search that takes longer; it then ends "timeout".
set -euo pipefail
before=$1
after=$2
limit=${3:-60}
cases=(
  "470 510 20 476.046,493.534,502.000"
  "470 510 20 476.0,493.5,502.0"
  "470 510 24 -"
  "470 510 26 -"
  "470 510 28 -"
  "470 510 30 -"
)
run() {
  local bin=$1
  shift
  local out
  local TIMEFORMAT='%U %S'
  local seconds
  seconds=$({ time "$bin" "$@" --limit-seconds "$limit" >/tmp/plan-figures.$$ 2>/dev/null; } 2>&1)
  out=$(cat /tmp/plan-figures.$$)
  rm -f /tmp/plan-figures.$$
  local exitName sets
  exitName=$(sed -n 's/.*"exit": "\([a-z]*\)".*/\1/p' <<<"$out")
  sets=$(sed -n 's/.*"sets_visited": \([0-9]*\).*/\1/p' <<<"$out")
  awk -v e="$exitName" -v s="$sets" -v t="$seconds" 'BEGIN { split(t, p, " "); printf "%-9s %11s %8.2f", e, s, p[1] + p[2] }'
}
printf "%-36s | %-9s %11s %8s | %-9s %11s %8s\n" "case" "before" "sets" "cpu s" "after" "sets" "cpu s"
for c in "${cases[@]}"; do
  read -r -a args <<<"$c"
  printf "%-36s | %s | %s\n" "$c" "$(run "$before" "${args[@]}")" "$(run "$after" "${args[@]}")"
done
