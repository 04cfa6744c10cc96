#!/bin/sh
# Installs dependencies, builds, and runs the recognisers on the bundled samples.
set -e
USAGE="usage: scripts/demo.sh"
. "$(dirname "$0")/lib/command-line.sh"
no_arguments "$@"
check_jobs
cd "$(dirname "$0")/.."
# JOBS: parallel build jobs (default: every core).
JOBS=${JOBS:-$(nproc)}
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DHALCYON_BUILD_TESTS=OFF -DHALCYON_BUILD_TOOLS=ON
# The deliverables with their Java classes, the two command-line programs,
# and the classifier file, sample card and word dictionaries they read: all
# that `cmake --install build` installs, and no tests, benchmarks or trainers.
cmake --build build -j "$JOBS" --target inkrec_shared KRD_shared KRDjni velkard audio_usb_halcyon7 \
  halcyon_java inkrec-cli krd-cli carddata_file cardsample_file english.qdf_file french.qdf_file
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
