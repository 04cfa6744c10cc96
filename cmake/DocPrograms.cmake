# Runs what docs/programs.md says of the build's programs and tools, one
# case a row, each judging the exit status and both streams: a note beside
# an output says the program's name, and goes to standard error when the
# output takes standard output; an input that cannot be read is named with
# "cannot open" and its reason, and ends a tool with exit 1; options that
# exclude each other are a usage error; a request for help wins over a
# wrong word; and krd-cli's usage says where its JSON goes in the page's
# words. WORK is a folder of its own; each program is passed by its name.
#   cmake -DSOURCE=dir -DWORK=dir -DPROGRAMS=name=path;... -P DocPrograms.cmake
cmake_minimum_required(VERSION 3.22)
foreach(entry ${PROGRAMS})
  string(REGEX MATCH "^([^=]+)=(.*)$" entry "${entry}")
  set(path_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/jamo ${WORK}/no_strokes ${WORK}/one_ink)
# One way of writing one jamo; no fonts; no stroke tables; one word; one ink.
file(WRITE ${WORK}/jamo/jamo.txt "ㄱ 10,15 85,15 82,90\n")
file(WRITE ${WORK}/jamo/jamo_orders.txt "")
file(WRITE ${WORK}/no_fonts.txt "")
file(WRITE ${WORK}/no_strokes/tables.txt "")
file(WRITE ${WORK}/no_strokes/flags.txt "")
file(WRITE ${WORK}/word.txt "heart\n")
configure_file(${SOURCE}/samples/ink/digit_7.ink ${WORK}/one_ink/digit_7.ink COPYONLY)

set(faults "")
set(count 0)
# claim(WHAT EXIT STDOUT STDERR PROGRAM ARGS...): PROGRAM, run in WORK with
# ARGS, exits with EXIT, and its standard output and error match STDOUT and
# STDERR.
function(claim what exit stdout stderr program)
  execute_process(COMMAND ${path_${program}} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  math(EXPR n "${count} + 1")
  set(count ${n} PARENT_SCOPE)
  if(NOT rc STREQUAL "${exit}" OR NOT out MATCHES "${stdout}" OR NOT err MATCHES "${stderr}")
    string(SUBSTRING "${out}" 0 300 out)
    list(JOIN ARGN " " words)
    set(faults "${faults}\n  ${what}: ${program} ${words}\n    exited ${rc} (${exit} expected), printed \"${out}\" and on standard error \"${err}\"" PARENT_SCOPE)
  endif()
endfunction()

set(usage "\nusage: [^\n]+\n")
claim("a note names its program" 0 "^hangul_jaso_build: [0-9]+ consonant and [0-9]+ vowel models [(][0-9]+ with pair rules[)], [0-9]+ bytes\n$" "^$"
      hangul_jaso_build jamo out.cpp)
claim("an input that cannot be read is named, with the program" 1 "^$"
      "^hangul_jaso_build: -/jamo.txt: cannot open: No such file or directory\n$" hangul_jaso_build - out.cpp)
claim("a note names its program" 0 "^strokes_corpus: characters left out [^\n]*: 0\n$" "^$"
      strokes_corpus no_fonts.txt corpus.txt)
claim("a note names its program" 0 "^strokes_build: selector bits: 0 of 0 turned off\n$" "^$"
      strokes_build no_strokes tables.cpp)
claim("one word is one word" 0 "^qdf-write: 1 word, 0 left out, [0-9]+ bytes\n$" "^$" qdf-write word.txt word.qdf)
# A dictionary written into standard output's file under another of its
# names: the one file holds the dictionary under both, the summary goes to
# standard error.
file(WRITE ${WORK}/f.qdf "old\n")
file(CREATE_LINK ${WORK}/f.qdf ${WORK}/g.qdf)
execute_process(COMMAND ${path_qdf-write} word.txt f.qdf WORKING_DIRECTORY ${WORK} OUTPUT_FILE ${WORK}/g.qdf
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/word.qdf written HEX)
file(READ ${WORK}/g.qdf other HEX)
file(APPEND ${WORK}/f.qdf "x")
file(READ ${WORK}/g.qdf appended HEX)
math(EXPR count "${count} + 1")
if(NOT rc STREQUAL "0" OR NOT err MATCHES "^qdf-write: 1 word, 0 left out, [0-9]+ bytes\n$" OR
   NOT other STREQUAL written OR NOT appended STREQUAL "${written}78")
  string(APPEND faults "\n  qdf-write word.txt f.qdf >g.qdf, g.qdf another name of f.qdf: exited ${rc}, printed \"${err}\" on standard error; g.qdf holds ${other}, not the dictionary ${written} in f.qdf's own file")
endif()
claim("a folder of samples that cannot be read ends the tool with exit 1" 1 "^$"
      "^inkrec-answers: /nope: cannot open: No such file or directory\n$" inkrec-answers --rules /nope)
claim("a table that cannot be read too" 1 "^$"
      "^inkrec-answers: nope.txt: cannot open: No such file or directory\n$" inkrec-answers --check nope.txt one_ink)
claim("the note of a table written to standard output goes to standard error" 0
      "^# The answers [^\n]*\n# Written [^\n]*\ndigit_7.ink\tx1\t[^\n]*\n(.*\n)?gesture_backspace\tpx\t102\tline\t[^\n]*\n$"
      "^inkrec-answers: [0-9]+ rows written\n$" inkrec-answers --write /dev/stdout one_ink)
claim("and to standard output beside a table of its own" 0 "^inkrec-answers: [0-9]+ rows written\n$" "^$"
      inkrec-answers --write table.txt one_ink)
foreach(bench inkrec_word_bench hangul_line_bench)
  claim("the options that exclude each other" 2 "^$" "^${bench}: give --steps or --all-steps, not both${usage}"
        ${bench} --steps --all-steps a b)
endforeach()
claim("a request for help wins over a wrong word" 0 "^usage: qdf-write " "^$" qdf-write --bogus -h)

# The row of krd-cli says where its JSON goes, and its usage says the same.
file(READ ${SOURCE}/docs/programs.md page)
string(REGEX MATCH "`krd-cli` prints it on standard error (when [^)]+)[)]" row "${page}")
set(where "${CMAKE_MATCH_1}")
execute_process(COMMAND ${path_krd-cli} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
string(REGEX REPLACE "[ \n]+" " " help "${help}")
math(EXPR count "${count} + 1")
if(NOT row OR NOT help MATCHES "on standard error ${where}")
  string(APPEND faults "\n  krd-cli --help does not say, as programs.md's row does, that its JSON goes to standard error \"${where}\":\n    ${help}")
endif()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "what programs.md says of the programs does not hold:${faults}")
endif()
message("${count} claims of programs.md hold")
