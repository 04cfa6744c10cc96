#!/bin/sh
# Installs dependencies, builds, and runs the recognisers on the bundled samples.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
for ink in samples/ink/*.ink; do
  [ -e "$ink" ] || continue
  # A sample names its own options on a "# inkrec-cli:" line.
  args=$(sed -n 's/^# inkrec-cli: //p' "$ink")
  echo "$ink:"
  # shellcheck disable=SC2086
  ./build/inkrec/inkrec-cli $args "$ink"
done
echo "build/samples/cards/synthetic-card.ppm:"
./build/cardocr/cli/krd-cli --data build/ClassifierCard.dat build/samples/cards/synthetic-card.ppm
