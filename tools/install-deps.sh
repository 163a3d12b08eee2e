#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Skips apt-get entirely when every package is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  iproute2
)

# Two of the project's scripts started side by side install one after the other,
# and the second then finds what the first installed.
exec {lock}<"$0"
if ! flock -n "$lock"; then
  echo "install-deps.sh: another install of the packages is running; waiting for it to end"
  flock "$lock"
fi

# One query for all of them: a query per package costs seconds on a busy machine.
# It fails when a package is unknown; those lines are simply missing.
installed=" $( (dpkg-query -W -f='${Package}:${Status}\n' "${packages[@]}" 2>/dev/null || true) |
  sed -n 's/:install ok installed$//p' | tr '\n' ' ')"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
