#!/bin/sh
# Builds for the device's 32-bit ARM and runs every test but the slow ones
# under qemu-arm. The model data and the drawn samples come from a host build
# in build-test (the one scripts/test.sh makes), whose tools write them, and
# so does test_reaper, the host program every test runs under; this script
# builds what it needs there itself.
#
# It installs the host's packages (scripts/install-deps.sh) and the cross
# compiler, qemu and the armhf libraries (scripts/install-deps-arm.sh), which
# adds the armhf architecture to the machine's dpkg (dpkg --add-architecture)
# and may upgrade host libraries older than the armhf ones, which multiarch
# wants at one version. Once all is installed, neither asks apt anything.
set -e
USAGE="usage: scripts/test-arm.sh"
. "$(dirname "$0")/lib/command-line.sh"
no_arguments "$@"
check_jobs
cd "$(dirname "$0")/.."
# JOBS: parallel build and test jobs (default: every core).
JOBS=${JOBS:-$(nproc)}
echo "test-arm.sh: installing what is missing; this adds the armhf architecture to dpkg and may upgrade host libraries"
./scripts/install-deps.sh
./scripts/install-deps-arm.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYON_SANITIZE=ON
cmake --build build-test -j "$JOBS" --target carddata_file english.qdf_file french.qdf_file cardsample_file test_reaper
# Optimised like the host build, without the sanitizers: they are not
# reliable under qemu-arm.
cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake \
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DHALCYON_HOST_DATA="$PWD/build-test"
cmake --build build-arm -j "$JOBS"
ctest --test-dir build-arm --output-on-failure -j "$JOBS" -LE slow
