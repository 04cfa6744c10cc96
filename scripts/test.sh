#!/bin/sh
# Installs dependencies, builds optimised (-O2 -g) with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test but the slow regeneration checks.
set -e
USAGE="usage: scripts/test.sh"
. "$(dirname "$0")/lib/command-line.sh"
no_arguments "$@"
check_jobs
cd "$(dirname "$0")/.."
# JOBS: parallel build and test jobs (default: every core).
JOBS=${JOBS:-$(nproc)}
./scripts/install-deps.sh
# The Java tests' checks hold for the JDK they ran under: the log names it.
java -version
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYON_SANITIZE=ON
cmake --build build-test -j "$JOBS"
ctest --test-dir build-test --output-on-failure -j "$JOBS" -LE slow
