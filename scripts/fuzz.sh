#!/bin/sh
# Builds the fuzz targets with clang and runs them.
#   scripts/fuzz.sh [--] TARGET [SECONDS]   one campaign on the target's corpus
#   scripts/fuzz.sh --ci [SECONDS]          every target: its seeds replayed, then a short run
# Findings land in build-fuzz/findings; any crash, leak, timeout or
# out-of-memory fails the run. libFuzzer's slow-unit notes only measure the
# wall clock, which a loaded machine stretches, so they do not.
# JOBS: parallel build jobs (default: every core).
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=build-fuzz
TARGETS="qhwr_api_fuzz qhwr_jni_fuzz qhwr_dict_fuzz ink_file_fuzz classifier_fuzz card_image_fuzz audio_params_fuzz hw_model_fuzz krd_pnm_fuzz krd_jni_fuzz theme_dir_fuzz"
USAGE="usage: scripts/fuzz.sh [--] TARGET [SECONDS] | --ci [SECONDS]
targets: $TARGETS"
. "$ROOT/scripts/lib/command-line.sh"
# The arguments are checked before anything is built.
answer_help "" "$@"
take_words "--ci" "" "$@"
eval "set -- $NAMES"
wanted=${option_ci-}
if [ -z "$wanted" ]; then
    [ $# -gt 0 ] || usage_error "no target given"
    case " $TARGETS " in
        *" $1 "*) wanted=$1; shift ;;
        *) usage_error "no target \"$1\"" ;;
    esac
fi
[ $# -le 1 ] || refuse_word "$2"
[ $# -eq 0 ] || whole_number SECONDS "$1"
duration=${1-}
check_jobs
JOBS=${JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target fuzz_all

# Per target: the seconds a unit may take before it counts as a hang, and
# for the slow ones full-length inputs from the start.
unit_timeout() {
    case $1 in
        card_image_fuzz|krd_jni_fuzz) echo 20 ;;
        *) echo 5 ;;
    esac
}
length_options() {
    case $1 in
        card_image_fuzz|krd_jni_fuzz) echo "-len_control=0 -max_len=4096" ;;
        classifier_fuzz) echo "-len_control=0 -max_len=512" ;;
        hw_model_fuzz) echo "-len_control=0 -max_len=256" ;;
    esac
}

run() {
    target=$1 seconds=$2
    corpus=$BUILD/corpus/$target
    mkdir -p "$corpus" "$BUILD/findings" "$BUILD/logs"
    seeds=$ROOT/fuzz/seeds/$target
    [ -d "$seeds" ] || seeds=
    dict=$ROOT/fuzz/$target.dict
    [ -f "$dict" ] && dict="-dict=$dict" || dict=
    log=$BUILD/logs/$target.log
    echo "== $target: ${seconds}s"
    # The target's own exit status counts too: one that could not start, or
    # stopped on a fault without writing a unit, fails the run.
    status=0
    "$BUILD/fuzz/$target" -max_total_time="$seconds" -timeout="$(unit_timeout "$target")" -rss_limit_mb=2560 $(length_options "$target") \
        -artifact_prefix="$BUILD/findings/$target-" -print_final_stats=1 $dict "$corpus" $seeds >"$log" 2>&1 || status=$?
    grep -E '^slowest|^==|^ERROR:|SUMMARY|stat::number_of_executed_units|DONE|Test unit written' "$log" | tail -20
    if [ "$status" -ne 0 ]; then
        echo "$target exited with $status (log: $log)"
        return 1
    fi
    ! ls "$BUILD/findings/$target-"* 2>/dev/null | grep -qv -- "-slow-unit-"
}

case $wanted in
    --ci)
        failed=0
        for t in $TARGETS; do run "$t" "${duration:-20}" || failed=1; done
        exit $failed
        ;;
    *)
        run "$wanted" "${duration:-1800}"
        ;;
esac
