#!/bin/sh
# Builds the two Java examples and runs them: inkrec/java/example/ReadInk.java
# reads a sample ink through libinkrec, cardocr_jni/java/example/ReadCard.java
# the sample card through libKRDjni. Uses the build of scripts/demo.sh (run
# that first on a fresh machine: it installs the packages).
# JOBS: parallel build jobs (default: every core).
set -e
USAGE="usage: scripts/java-demo.sh"
. "$(dirname "$0")/lib/command-line.sh"
no_arguments "$@"
check_jobs
JOBS=${JOBS:-$(nproc)}
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DHALCYON_BUILD_TESTS=OFF -DHALCYON_BUILD_TOOLS=ON >/dev/null
cmake --build build -j "$JOBS" --target inkrec_shared KRDjni carddata_file cardsample_file \
  qhwr_example_jar krdjni_example_jar
echo "samples/ink/letter_a.ink, as a small Latin letter (language 0, flag 0x8):"
java -Djava.library.path=build/inkrec -cp build/inkrec/java/qhwr_example.jar ReadInk samples/ink/letter_a.ink 0:0x8
echo "build/samples/cards/synthetic-card.ppm:"
java -Djava.library.path=build/cardocr_jni -cp build/cardocr_jni/java/krdjni_example.jar \
  ReadCard build/samples/cards/synthetic-card.ppm build/ClassifierCard.dat
