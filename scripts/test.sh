#!/usr/bin/env bash
# Builds everything and passes every test: the unit and integration suites,
# then a program built outside the tree against the installed package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$("$root/scripts/configure.sh")"
cmake --build "$build" -j "$(nproc)"
(cd "$build" && ctest --output-on-failure -j "$(nproc)")
"$root/scripts/check-install.sh" "$build"
