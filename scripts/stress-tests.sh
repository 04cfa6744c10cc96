#!/bin/bash
# Runs the tests of an existing build many times on few cores with more jobs
# than cores, as a busy CI machine would, and lists every test that ever
# failed with the log of its first failure. Not part of CI.
#
#   scripts/stress-tests.sh [-n RUNS] [-j JOBS] [-c CPUS] [-o DIR] BUILD_DIR [-- CTEST_ARGS...]
#
# Defaults: 30 runs, -j6, pinned to cores 0,1, the results under
# BUILD_DIR/stress. CTEST_ARGS replace the default selection "-LE slow"
# (e.g. -- -LE slow -R velkard).
set -eu

runs=30
jobs=6
cpus=0,1
out=
USAGE="usage: scripts/stress-tests.sh [-n RUNS] [-j JOBS] [-c CPUS] [-o DIR] BUILD_DIR [-- CTEST_ARGS...]"
. "$(dirname "$0")/lib/command-line.sh"
answer_help "-n -j -c -o" "$@"
while getopts :n:j:c:o: opt; do
    case $opt in
    n) whole_number RUNS "$OPTARG" && runs=$OPTARG ;;
    j) whole_number JOBS "$OPTARG" && jobs=$OPTARG ;;
    c) cpus=$OPTARG ;;
    o) out=$OPTARG ;;
    :) usage_error "-$OPTARG needs a value" ;;
    *)
        # getopts names one letter: "--bogus" is named whole.
        [ "$OPTARG" != - ] || refuse_word "${!OPTIND}"
        refuse_word "-$OPTARG"
        ;;
    esac
done
shift $((OPTIND - 1))
case ${1-} in
    "") [ $# -gt 0 ] || usage_error "no BUILD_DIR given" ;;
    -?*) refuse_word "$1" ;;
esac
[ $# -le 1 ] || [ "$2" = -- ] || refuse_word "$2"
build=$(cd "$1" && pwd)
shift
[ "${1:-}" = "--" ] && shift
selection=("$@")
[ ${#selection[@]} -gt 0 ] || selection=(-LE slow)
[ -f "$build/CTestTestfile.cmake" ] || { echo "$build: not a configured build" >&2; exit 2; }
out=${out:-$build/stress}
rm -rf "$out"
mkdir -p "$out/runs" "$out/first-failure"

load() { cut -d' ' -f1-3 /proc/loadavg; }

failed_runs=0
for run in $(seq 1 "$runs"); do
    load_before=$(load)
    start=$(date +%s)
    status=0
    taskset -c "$cpus" ctest --test-dir "$build" -j "$jobs" "${selection[@]}" \
        >"$out/runs/$run.out" 2>&1 || status=$?
    seconds=$(($(date +%s) - start))
    log=$build/Testing/Temporary/LastTest.log
    failed=$build/Testing/Temporary/LastTestsFailed.log
    names=
    if [ $status -ne 0 ]; then
        failed_runs=$((failed_runs + 1))
        cp "$log" "$out/runs/$run.LastTest.log"
        [ -f "$failed" ] || { echo "run $run: ctest failed without failed tests" >&2; continue; }
        for name in $(cut -d: -f2- "$failed"); do
            names="$names $name"
            echo "$run" >>"$out/failures-$name"
            first=$out/first-failure/$name.log
            [ -f "$first" ] && continue
            # The test's section of ctest's full log.
            awk -v name="$name" '
                $0 ~ "^[0-9]+/[0-9]+ Testing: " name "$" { on = 1 }
                on { print }
                on && $0 ~ "^\"" name "\" end time:" { exit }
            ' "$log" >"$first"
            echo "(run $run)" >>"$first"
        done
    fi
    echo "run $run/$runs: status $status, ${seconds}s, load before $load_before, after $(load);${names:- no failures}" |
        tee -a "$out/summary"
done

echo
echo "$failed_runs of $runs runs failed (ctest -j$jobs ${selection[*]}, cores $cpus)" | tee -a "$out/summary"
for first in "$out"/first-failure/*.log; do
    [ -e "$first" ] || break
    name=$(basename "$first" .log)
    echo
    echo "== $name failed in $(wc -l <"$out/failures-$name") of $runs runs; its first failure:"
    cat "$first"
done
[ $failed_runs -eq 0 ]
