#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need, when missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libncurses-dev libcups2-dev libpq-dev postgresql-15
          libgtest-dev libgmock-dev libbenchmark-dev
          tmux faketime libfaketime cups cups-client cups-bsd ncurses-term python3 procps util-linux clang-format strace
          libcairo2-dev fonts-dejavu-core nlohmann-json3-dev poppler-utils
          clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
