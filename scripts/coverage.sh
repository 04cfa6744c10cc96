#!/bin/sh
# Line coverage of the fast tests, by source folder. Builds in build-coverage
# with --coverage and without sanitizers, runs the fast tests, and prints the
# lines run of every folder's own code (tests, benchmarks and tools left out).
# Not part of CI.  Usage: scripts/coverage.sh [--] [BUILD]
# A BUILD is taken from the folder the script is called in; the default
# lies in the source tree. It must be new, empty or a coverage build.
# JOBS: parallel build and test jobs (default 4).
set -e
USAGE="usage: scripts/coverage.sh [--] [BUILD]"
. "$(dirname "$0")/lib/command-line.sh"
build_argument "build-coverage" "$@"
# It builds into BUILD and deletes the coverage counts under it: a folder
# that holds files but no build is not taken, nor a build of another kind
# (the demo's, say), which it would make a coverage build.
if [ -d "$BUILD" ] && [ ! -f "$BUILD/CMakeCache.txt" ] && [ -n "$(ls -A "$BUILD")" ]; then
  usage_error "BUILD \"$BUILD_WORD\" holds files but no build; name a new or empty folder, or a coverage build"
fi
if [ -f "$BUILD/CMakeCache.txt" ] && ! grep -q -x 'CMAKE_CXX_FLAGS:[A-Z]*=--coverage\( -fprofile-update=atomic\)\{0,1\}' "$BUILD/CMakeCache.txt"; then
  usage_error "BUILD \"$BUILD_WORD\" is a build without coverage; name a new or empty folder, or a coverage build"
fi
cd "$(dirname "$0")/.."
JOBS=${JOBS:-4}
if ! command -v gcovr >/dev/null 2>&1; then
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=600 gcovr
fi
# -Og keeps the lines apart and the model builders fast enough. No compiler
# launcher: a cache may rewrite source paths relative, which gcovr cannot
# resolve. The counters are updated atomically: threaded tests would race
# them into counts gcov cannot read (a negative branch count).
flags="--coverage -fprofile-update=atomic"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DHALCYON_SANITIZE=OFF \
  -DCMAKE_C_FLAGS_DEBUG="-Og -g" -DCMAKE_CXX_FLAGS_DEBUG="-Og -g" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=--coverage -DCMAKE_SHARED_LINKER_FLAGS=--coverage \
  -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER= >/dev/null
cmake --build "$BUILD" -j "$JOBS"
find "$BUILD" -name '*.gcda' -delete
# The counters' own complaints (a count file left half written by a program
# a test killed, say) go to a file of their own rather than into the output
# the tests compare.
errors="$BUILD/gcov-errors.txt"
rm -f "$errors"
# ThreadSanitizer reports the coverage counters' own races, so its tests stay out.
GCOV_ERROR_FILE="$errors" ctest --test-dir "$BUILD" -LE "slow|tsan" -j "$JOBS" --output-on-failure ||
  echo "coverage: some tests failed" >&2
if [ -s "$errors" ]; then
  echo "coverage: the counters reported $(wc -l <"$errors") problems, in $errors" >&2
fi
# The layered libraries include their headers through links in the build
# tree, so gcovr names one header by its link as well as by its own path: the
# lines are merged by the file's real path before they are counted. One
# process: Debian's gcovr 5.2 waits for good on its workers (-j) once one
# of them fails.
gcovr -r . --object-directory "$BUILD" \
  --filter 'inkrec/' --filter 'cardocr/' --filter 'cardocr_jni/' --filter 'velkard/' \
  --filter 'audio_usb/' --filter 'platform/' \
  --exclude '.*/tests/' --exclude '.*/bench/' --exclude '.*/cli/' \
  --json "$BUILD/coverage.json" >/dev/null || {
  echo "coverage: gcovr could not read the counts (its message above); no figures" >&2
  exit 1
}
python3 - "$BUILD/coverage.json" <<'EOF'
import json, os, sys
from collections import defaultdict
root = os.getcwd()
lines = defaultdict(dict)  # real path -> line number -> [count, noncode]
for f in json.load(open(sys.argv[1]))["files"]:
    real = os.path.relpath(os.path.realpath(os.path.join(root, f["file"])), root)
    for line in f["lines"]:
        seen = lines[real].setdefault(line["line_number"], [0, True])
        seen[0] += line["count"]
        seen[1] = seen[1] and line["gcovr/noncode"]
by = defaultdict(lambda: [0, 0])
for name, numbers in lines.items():
    parts = name.split("/")
    key = "/".join(parts[:2]) if parts[0] in ("inkrec", "cardocr") and len(parts) > 2 else parts[0]
    for count, noncode in numbers.values():
        if not noncode:
            by[key][0] += count > 0
            by[key][1] += 1
print(f"{'folder':<22}{'lines':>8}{'run':>8}{'cover':>8}")
tot = [0, 0]
for key in sorted(by):
    run, total = by[key]
    tot[0] += run; tot[1] += total
    print(f"{key:<22}{total:>8}{run:>8}{100.0 * run / max(total, 1):>7.1f}%")
print(f"{'total':<22}{tot[1]:>8}{tot[0]:>8}{100.0 * tot[0] / max(tot[1], 1):>7.1f}%")
EOF
