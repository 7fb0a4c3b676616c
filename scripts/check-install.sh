#!/usr/bin/env bash
# Installs the built tree into a scratch prefix and builds the consumer
# example against it twice, with find_package and with pkg-config, then runs
# both.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null

cmake -S "$root/examples/consumer" -B "$scratch/cmake-build" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/cmake-build" >/dev/null
LD_LIBRARY_PATH="$scratch/prefix/lib" "$scratch/cmake-build/consumer" "$scratch/a.db"

export PKG_CONFIG_PATH="$scratch/prefix/lib/pkgconfig"
libdir="$(pkg-config --variable=libdir occivzt)"
g++ -std=c++17 -o "$scratch/consumer-pc" "$root/examples/consumer/consumer.cpp" \
  $(pkg-config --cflags --libs occivzt) -Wl,-rpath,"$libdir"
"$scratch/consumer-pc" "$scratch/b.db"
echo "install check: find_package and pkg-config consumers ran"
