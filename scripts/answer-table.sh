#!/bin/sh
# Writes the table of the sample inks' answers anew
# (inkrec/cli/answer_table.txt), read by inkrec-answers as built in BUILD:
# by default build/ of the source tree, configured as demo.sh configures it
# when it is not there yet; a BUILD given is taken from the folder the
# script is called in. Any build of the same source writes the same table.
set -e
USAGE="usage: scripts/answer-table.sh [--] [BUILD]"
. "$(dirname "$0")/lib/command-line.sh"
build_argument "" "$@"
cd "$(dirname "$0")/.."
BUILD=${BUILD:-$(pwd)/build}
# JOBS: parallel build jobs (default: every core).
JOBS=${JOBS:-$(nproc)}
[ -f "$BUILD/CMakeCache.txt" ] ||
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DHALCYON_BUILD_TESTS=OFF -DHALCYON_BUILD_TOOLS=ON
cmake --build "$BUILD" -j "$JOBS" --target inkrec-answers
"$BUILD/inkrec/inkrec-answers" --write inkrec/cli/answer_table.txt samples/ink
