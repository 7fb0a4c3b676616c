#!/usr/bin/env bash
# Installs what building and testing need, when it is missing (Debian or Ubuntu).
set -euo pipefail

packages=(build-essential cmake pkg-config libsqlite3-dev sqlite3 libgtest-dev libbenchmark-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
