#!/usr/bin/env bash
# Builds and runs the demo on the embedded database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$("$root/scripts/configure.sh")"
cmake --build "$build" --target demo -j "$(nproc)"
"$build/examples/demo" "$@"
