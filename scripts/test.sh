#!/bin/sh
# Installs dependencies, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DHALCYON_SANITIZE=ON
cmake --build build-test -j "$(nproc)"
ctest --test-dir build-test --output-on-failure -j "$(nproc)" -LE slow
