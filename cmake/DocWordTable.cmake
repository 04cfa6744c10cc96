# Checks that the word-road table of the reference is what the command
# under it prints, row for row. The page's own command (its indented line
# that runs inkrec_word_bench) runs in a scratch folder where build/ is the
# build tree and tools/ the source tree's, as written. Each row of the table
# belongs to one style of the benchmark, in its order: the first word of the
# row's first cell is the style, and its other cells are the benchmark's
# words, first whole, chars, empty and second whole, each "without / with"
# the dictionary.
#   cmake -DSOURCE=dir -DBUILD=dir -DWORK=dir -DPAGE=docs/interfaces.md -P DocWordTable.cmake
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/DocSection.cmake)
set(heading "### How well the word road reads")
file(READ ${SOURCE}/${PAGE} text)
doc_section("${text}" "${heading}" section)

string(REGEX MATCH "\n    (\\./build/[^\n]*/inkrec_word_bench [^\n]*)" found "${section}")
set(command "${CMAKE_MATCH_1}")
if(command STREQUAL "")
  message(FATAL_ERROR "${PAGE}, ${heading}: no command that runs inkrec_word_bench")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(CREATE_LINK ${BUILD} ${WORK}/build SYMBOLIC)
file(CREATE_LINK ${SOURCE}/tools ${WORK}/tools SYMBOLIC)
execute_process(COMMAND sh -c "${command}" WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# Passed on, so that the test's runner sees any sanitizer report.
if(NOT err STREQUAL "")
  message("${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "$ ${command}\nexited with ${rc}:\n${out}")
endif()

# The benchmark's rows: a header line that starts with "style", then one
# line per style and dictionary use ("no", then "yes").
string(REGEX MATCH "\n(style +dict [^\n]*)((\n[^ \n]+ +(no|yes) [^\n]*)+)" found "${out}")
set(header "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "\n[^ \n]+ +(no|yes) [^\n]*" lines "${CMAKE_MATCH_2}")
string(REGEX REPLACE " +" ";" header "${header}")
list(FIND header "alone" alone)
list(SUBLIST header 0 ${alone} before)
list(FIND before "words" i_words)
list(FIND before "whole" i_whole)
list(FIND before "chars" i_chars)
list(FIND before "empty" i_empty)
math(EXPR i_alone_whole "${alone} + 1")
list(LENGTH header n)
if(NOT lines OR alone EQUAL -1 OR i_words EQUAL -1 OR i_whole EQUAL -1 OR i_chars EQUAL -1 OR i_empty EQUAL -1
   OR NOT i_alone_whole LESS n)
  message(FATAL_ERROR "$ ${command}\nprints no table of styles with the columns words, whole, chars, empty, alone, whole:\n${out}")
endif()
list(GET header ${i_alone_whole} name)
if(NOT name STREQUAL "whole")
  message(FATAL_ERROR "$ ${command}\nprints no column whole after alone:\n${out}")
endif()

# Each style's row as the page writes it: style | words | whole | chars |
# empty | whole of the words read alone, each pair "without / with".
set(styles "")
foreach(line ${lines})
  string(STRIP "${line}" line)
  string(REGEX REPLACE " +" ";" cells "${line}")
  list(GET cells 0 style)
  list(GET cells 1 dict)
  if(NOT style IN_LIST styles)
    list(APPEND styles ${style})
  endif()
  foreach(column words whole chars empty alone_whole)
    list(GET cells ${i_${column}} value)
    string(REGEX REPLACE "%$" " %" value "${value}")
    set(${style}_${dict}_${column} "${value}")
  endforeach()
endforeach()
set(expected "")
foreach(style ${styles})
  set(row "${style}")
  if(NOT ${style}_no_words STREQUAL ${style}_yes_words)
    message(FATAL_ERROR "$ ${command}\nreads ${style} on ${${style}_no_words} words without and ${${style}_yes_words} with the dictionary")
  endif()
  string(APPEND row " | ${${style}_no_words}")
  foreach(column whole chars empty alone_whole)
    string(APPEND row " | ${${style}_no_${column}} / ${${style}_yes_${column}}")
  endforeach()
  list(APPEND expected "${row}")
endforeach()

# The page's rows: the table's lines but its header and rule, the first
# cell cut to its first word.
string(REGEX MATCHALL "\n\\|[^\n]*" rows "${section}")
list(REMOVE_AT rows 0 1)
set(shown "")
foreach(row ${rows})
  string(REGEX REPLACE "^\n\\| *([^ |:(]+)[^|]*\\|" "\\1 |" row "${row}")
  string(REGEX REPLACE " *\\| *$" "" row "${row}")
  string(REGEX REPLACE " *\\| *" " | " row "${row}")
  list(APPEND shown "${row}")
endforeach()
if(NOT shown STREQUAL expected)
  list(JOIN shown "\n  " shown)
  list(JOIN expected "\n  " expected)
  message(FATAL_ERROR "${PAGE}, ${heading}: the table shows\n  ${shown}\nwhere\n  $ ${command}\nprints\n  ${expected}")
endif()
list(LENGTH styles count)
message("the table's ${count} rows are what inkrec_word_bench prints")
