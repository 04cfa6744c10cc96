# shellcheck shell=sh
# The command-line convention of the build's programs, for the scripts in
# scripts/. A script sets USAGE (its usage, a line or more) and sources this
# file, then checks its words and JOBS with these before it acts: "--help" or
# "-h" prints the usage to standard output and exits 0 (3 when standard
# output cannot take it); a usage error prints a message and the usage to
# standard error and exits 2.

script=${0##*/}

usage_error() {
  printf '%s: %s\n%s\n' "$script" "$1" "$USAGE" >&2
  exit 2
}

# refuse_word WORD: a word the script does not take.
refuse_word() {
  case $1 in
    "") usage_error "an argument is empty" ;;
    -?*) usage_error "unknown option $1" ;;
    *) usage_error "unknown argument $1" ;;
  esac
}

# answer_help "VALUE_OPTIONS" ARGS...: answers "--help" or "-h" given before
# a "--", unless it is the value of one of VALUE_OPTIONS (the options that
# take the next word).
answer_help() {
  value_options=" $1 "
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case $1 in
      -h | --help) print_usage ;;
    esac
    case $1 in
      -?*) case $value_options in *" $1 "*) [ $# -ge 2 ] && [ "$2" != -- ] && shift ;; esac ;;
    esac
    shift
  done
}

print_usage() {
  # cat names the reason for a failed write as the programs do (dash's
  # printf says only "I/O error"); a closed standard output fails at the
  # redirection, without one.
  reason=
  { reason=$(cat 2>&1 >&3 3>&- <<EOF
$USAGE
EOF
); } 2>/dev/null 3>&1 && exit 0
  reason=${reason##*: }
  echo "$script: standard output: cannot write: ${reason:-Bad file descriptor}" >&2
  exit 3
}

# no_arguments ARGS...: for a script that takes no words.
no_arguments() {
  answer_help "" "$@"
  [ $# -eq 0 ] || refuse_word "$1"
}

# take_words "FLAGS" "VALUE_OPTIONS" ARGS...: reads the words as the
# programs read theirs. An option may stand before or after the names and
# is given once; one of VALUE_OPTIONS takes the next word, whatever it is;
# "--" ends the options, so that a word after it is a name, one that starts
# with "-" too; any other word that starts with "-" is an option the script
# does not take. Sets option_NAME for each option given (NAME the option
# without its leading dashes, a "-" in it as "_"): to its value, or to the
# option itself for one of FLAGS. Sets NAMES to the names, quoted for
# `eval "set -- $NAMES"`, and NAMES_BEFORE to how many came before a "--".
take_words() {
  flags=" $1 "
  value_options=" $2 "
  shift 2
  NAMES=
  NAMES_BEFORE=0
  given=" "
  ended=
  while [ $# -gt 0 ]; do
    word=$1
    shift
    [ -n "$word" ] || usage_error "an argument is empty"
    case $ended$word in
      --) ended=yes ;;
      -?*)
        case $given in *" $word "*) usage_error "$word given twice" ;; esac
        given="$given$word "
        key=$(printf '%s' "${word#-}" | sed 's/^-//; s/-/_/g')
        case $flags in
          *" $word "*) eval "option_$key=\$word" ;;
          *)
            case $value_options in *" $word "*) ;; *) refuse_word "$word" ;; esac
            [ $# -gt 0 ] || usage_error "$word needs a value"
            eval "option_$key=\$1"
            shift
            ;;
        esac
        ;;
      *)
        quote_word "$word"
        NAMES="$NAMES '$QUOTED'"
        [ -n "$ended" ] || NAMES_BEFORE=$((NAMES_BEFORE + 1))
        ;;
    esac
  done
}

# quote_word WORD: sets QUOTED to WORD with each ' as '\'', to stand
# between single quotes. The shell writes it itself: a command substitution
# would drop the word's trailing newlines.
quote_word() {
  rest=$1
  q="'"
  QUOTED=
  while :; do
    case $rest in
      *"$q"*)
        QUOTED="$QUOTED${rest%%"$q"*}$q\\$q$q"
        rest=${rest#*"$q"}
        ;;
      *)
        QUOTED=$QUOTED$rest
        return
        ;;
    esac
  done
}

# build_argument DEFAULT ARGS...: for a script that takes one BUILD folder
# or none. Sets BUILD to the folder named, taken from the folder the script
# is called in, or to DEFAULT, and BUILD_WORD to the word as given.
# shellcheck disable=SC2034
build_argument() {
  build_default=$1
  shift
  answer_help "" "$@"
  take_words "" "" "$@"
  eval "set -- $NAMES"
  [ $# -le 1 ] || refuse_word "$2"
  check_jobs
  BUILD_WORD=${1-}
  case $#:${1-} in
    0:) BUILD=$build_default ;;
    1:/*) BUILD=$1 ;;
    *) BUILD=$(pwd)/$1 ;;
  esac
}

# whole_number NAME VALUE: VALUE, the value of NAME, is a whole number above
# 0 that fits the int of the programs it is handed to.
whole_number() {
  case $2 in
    "" | *[!0-9]*) ;;
    *[1-9]*)
      digits=${2#"${2%%[1-9]*}"}
      [ ${#digits} -gt 10 ] || [ "$digits" -gt 2147483647 ] || return 0
      usage_error "$1 is at most 2147483647, not \"$2\""
      ;;
  esac
  usage_error "$1 is a whole number above 0, not \"$2\""
}

# check_jobs: JOBS, when it is set and not empty, is a whole number above 0.
check_jobs() {
  [ -z "${JOBS-}" ] || whole_number JOBS "$JOBS"
}
