# Runs the examples of the README and the reference and checks that each
# prints what the text shows. An example is an indented block whose line
# starts with "$ ": the rest of that line is run with sh, and the indented
# lines after it, up to the next "$ " line or the block's end, are what it
# must print: a line that starts with "2> " on standard error (without those
# three bytes), every other on standard output; each stream must be exactly
# the lines shown for it, in their order, and nothing when none are shown.
# Commands run in a scratch folder where build/ is the build tree and
# samples/ the source tree's, so they run as written; each must exit 0.
#   cmake -DSOURCE=dir -DBUILD=dir -DWORK=dir -DFILES=a.md;b.md -P DocExamples.cmake
# The text is walked with string(FIND) rather than split into lists, since
# the examples' output holds brackets and semicolons.
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(CREATE_LINK ${BUILD} ${WORK}/build SYMBOLIC)
file(CREATE_LINK ${SOURCE}/samples ${WORK}/samples SYMBOLIC)

set(faults "")
set(count 0)
foreach(name ${FILES})
  file(READ ${SOURCE}/${name} rest)
  set(rest "\n${rest}")
  while(TRUE)
    string(FIND "${rest}" "\n    $ " at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR at "${at} + 7")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(FIND "${rest}" "\n" end)
    string(SUBSTRING "${rest}" 0 ${end} command)
    string(SUBSTRING "${rest}" ${end} -1 rest)
    # The shown output: indented lines up to the next command or a line that
    # is not indented, those of standard error marked "2> ".
    set(expected "")
    set(expected_err "")
    set(first TRUE)
    set(first_err TRUE)
    while(TRUE)
      string(FIND "${rest}" "\n    " indent)
      string(FIND "${rest}" "\n    $ " next)
      if(NOT indent EQUAL 0 OR next EQUAL 0)
        break()
      endif()
      string(SUBSTRING "${rest}" 5 -1 rest)
      string(FIND "${rest}" "\n" end)
      string(SUBSTRING "${rest}" 0 ${end} line)
      string(SUBSTRING "${rest}" ${end} -1 rest)
      string(FIND "${line}" "2> " err_mark)
      if(err_mark EQUAL 0)
        string(SUBSTRING "${line}" 3 -1 line)
        if(first_err)
          set(expected_err "${line}")
          set(first_err FALSE)
        else()
          string(APPEND expected_err "\n${line}")
        endif()
      elseif(first)
        set(expected "${line}")
        set(first FALSE)
      else()
        string(APPEND expected "\n${line}")
      endif()
    endwhile()

    math(EXPR count "${count} + 1")
    execute_process(COMMAND sh -c "${command}" WORKING_DIRECTORY ${WORK}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    # Passed on, so that the test's runner sees any sanitizer report.
    if(NOT err STREQUAL "")
      message("${err}")
    endif()
    string(REGEX REPLACE "\n$" "" out "${out}")
    string(REGEX REPLACE "\n$" "" err "${err}")
    if(NOT rc EQUAL 0)
      string(APPEND faults "\n${name}: $ ${command}\n  exited with ${rc}")
    elseif(NOT "${out}" STREQUAL "${expected}")
      string(APPEND faults "\n${name}: $ ${command}\n  shows:\n${expected}\n  prints:\n${out}")
    elseif(NOT "${err}" STREQUAL "${expected_err}")
      string(APPEND faults "\n${name}: $ ${command}\n  shows on standard error:\n${expected_err}\n  prints there:\n${err}")
    endif()
  endwhile()
endforeach()

if(count EQUAL 0)
  message(FATAL_ERROR "no examples found in ${FILES}")
endif()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "examples that do not print what they show:${faults}")
endif()
message("${count} examples print what they show")
