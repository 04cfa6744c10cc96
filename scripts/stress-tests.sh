#!/bin/bash
# Runs the tests of an existing build many times on few cores with more jobs
# than cores, as a busy CI machine would, and lists every test that ever
# failed with the log of its first failure. Not part of CI.
#
#   scripts/stress-tests.sh [-n RUNS] [-j JOBS] [-c CPUS] [-o DIR] BUILD_DIR [-- CTEST_ARGS...]
#
# Defaults: 30 runs, -j6, pinned to cores 0,1, the results under
# BUILD_DIR/stress. CTEST_ARGS replace the default selection "-LE slow"
# (e.g. -- -LE slow -R velkard). The results folder must be new, empty or
# the results of an earlier run, which this run replaces; a folder that
# holds anything else is refused.
set -eu

runs=30
jobs=6
cpus=0,1
out=
USAGE="usage: scripts/stress-tests.sh [-n RUNS] [-j JOBS] [-c CPUS] [-o DIR] BUILD_DIR [-- CTEST_ARGS...]"
. "$(dirname "$0")/lib/command-line.sh"
answer_help "-n -j -c -o" "$@"
# Options before or after BUILD_DIR; CTEST_ARGS after a "--" that follows it.
take_words "" "-n -j -c -o" "$@"
eval "set -- $NAMES"
[ -z "${option_n+x}" ] || { whole_number RUNS "$option_n" && runs=$option_n; }
[ -z "${option_j+x}" ] || { whole_number JOBS "$option_j" && jobs=$option_j; }
[ -z "${option_c+x}" ] || cpus=$option_c
if [ -n "${option_o+x}" ]; then
    case $option_o in
    "") usage_error "-o wants a folder name, not an empty word" ;;
    -*) usage_error "-o wants a folder name, not \"$option_o\" (a folder whose name starts with '-' is ./$option_o)" ;;
    esac
    out=$option_o
fi
[ $# -gt 0 ] || usage_error "no BUILD_DIR given"
[ "$NAMES_BEFORE" -le 1 ] || refuse_word "$2"
# A BUILD_DIR named after the "--" is followed by another before CTEST_ARGS.
if [ "$NAMES_BEFORE" -eq 0 ] && [ $# -gt 1 ]; then
    [ "$2" = -- ] || refuse_word "$2"
    set -- "$1" "${@:3}"
fi
# A list of cores as taskset takes it: 0,1 or 0-3 or 0-7:2.
range='[0-9]+(-[0-9]+(:[0-9]+)?)?'
[[ $cpus =~ ^$range(,$range)*$ ]] || usage_error "CPUS is a list of cores such as 0,1 or 0-3, not \"$cpus\""
[ -d "$1" ] || usage_error "BUILD_DIR \"$1\" is not a folder"
[ -f "$1/CTestTestfile.cmake" ] || usage_error "BUILD_DIR \"$1\" is not a configured build"
build=$(cd "$1" && pwd)
shift
selection=("$@")
[ ${#selection[@]} -gt 0 ] || selection=(-LE slow)
taskset -c "$cpus" true || usage_error "CPUS \"$cpus\" cannot be used here"
out=${out:-$build/stress}

# What a run writes: the mark, its summary, the failures' lists, and per
# run its output and log and per test its first failure.
mark=.stress-tests
own_results() {
    local entry file
    [ -f "$out/$mark" ] || return 1
    for entry in "$out"/* "$out"/.[!.]* "$out"/..?*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        [ ! -L "$entry" ] || return 1
        case ${entry##*/} in
        "$mark" | summary | failures-*) [ -f "$entry" ] || return 1 ;;
        runs | first-failure)
            [ -d "$entry" ] || return 1
            for file in "$entry"/* "$entry"/.[!.]* "$entry"/..?*; do
                [ -e "$file" ] || [ -L "$file" ] || continue
                [ -f "$file" ] && [ ! -L "$file" ] || return 1
                case ${entry##*/}/${file##*/} in
                runs/[0-9]*.out | runs/[0-9]*.LastTest.log | first-failure/*.log) ;;
                *) return 1 ;;
                esac
            done
            ;;
        *) return 1 ;;
        esac
    done
}
if [ -e "$out" ] || [ -L "$out" ]; then
    [ -d "$out" ] || usage_error "\"$out\" is not a folder"
    if [ -n "$(ls -A "$out")" ]; then
        own_results || usage_error "\"$out\" holds files that are not the results of an earlier run; name a new or empty folder"
        rm -rf "${out:?}/runs" "$out/first-failure" "$out/summary" "$out"/failures-*
    fi
fi
mkdir -p "$out/runs" "$out/first-failure"
touch "$out/$mark"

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
