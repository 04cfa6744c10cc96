#!/bin/sh
# Installs dependencies, builds, and runs the recognisers on the bundled samples.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
for ink in samples/ink/*.ink; do
  [ -e "$ink" ] || continue
  echo "$ink:"
  ./build/inkrec/inkrec-cli "$ink"
done
