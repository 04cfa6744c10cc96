#!/bin/sh
# Formats C and C++ sources in place with the repository's .clang-format:
# the named files, or with no arguments every tracked source but the
# generated tables, whose layout their generators own.
# With --check, changes nothing and fails when a source is not formatted.
set -e
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "format.sh: clang-format is missing (apt-get install clang-format)" >&2
  exit 1
fi
mode=-i
if [ "$1" = --check ]; then
  mode="--dry-run -Werror"
  shift
fi
if [ "$#" -gt 0 ]; then
  exec clang-format $mode --style=file "$@"
fi
git ls-files '*.c' '*.cpp' '*.h' | grep -v -x -F \
  -e inkrec/core/code_position_tables.cpp \
  -e inkrec/core/template_tables.cpp \
  -e inkrec/disambig/euro_lang_tables.cpp \
  -e inkrec/hangul/jaso_models.cpp \
  -e inkrec/hangul/ksc_syllables.cpp \
  -e inkrec/template/hw_hmm_norm_table.cpp \
  -e inkrec/template/hw_model_data.cpp |
  xargs clang-format $mode --style=file
