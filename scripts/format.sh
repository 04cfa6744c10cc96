#!/bin/sh
# Formats C and C++ sources in place with the repository's .clang-format:
# the named files, taken from the folder it is called in, or with no
# arguments every tracked source but the generated tables, whose layout
# their generators own.
# With --check, changes nothing and fails when a source is not formatted.
# A named file that cannot be read is named, with exit 2.
set -e
USAGE="usage: scripts/format.sh [--check] [--] [FILE...]"
. "$(dirname "$0")/lib/command-line.sh"
answer_help "" "$@"
# A file whose name starts with "-" comes after "--", or as ./-NAME.
take_words "--check" "" "$@"
eval "set -- $NAMES"
mode=-i
[ -z "${option_check-}" ] || mode="--dry-run -Werror"
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang-format >/dev/null 2>&1; then
  echo "format.sh: clang-format is missing (apt-get install clang-format)" >&2
  exit 1
fi
if [ "$#" -gt 0 ]; then
  for file; do
    if [ ! -e "$file" ]; then
      problem="No such file or directory"
    elif [ -d "$file" ]; then
      problem="is a directory, not a file"
    elif [ ! -r "$file" ]; then
      problem="cannot be read"
    else
      continue
    fi
    echo "format.sh: $file: $problem" >&2
    exit 2
  done
  exec clang-format $mode --style=file -- "$@"
fi
cd "$root"
git ls-files '*.c' '*.cpp' '*.h' | grep -v -x -F \
  -e inkrec/core/code_position_tables.cpp \
  -e inkrec/core/template_tables.cpp \
  -e inkrec/disambig/euro_lang_tables.cpp \
  -e inkrec/hangul/jaso_models.cpp \
  -e inkrec/hangul/ksc_syllables.cpp \
  -e inkrec/template/hw_hmm_norm_table.cpp \
  -e inkrec/template/hw_model_data.cpp |
  xargs clang-format $mode --style=file
