# Runs one test's command and judges it on its exit status and its output
# together. It fails unless the command exits with EXIT (0 when not given)
# within TIMEOUT seconds (when given), its output (standard output and error
# as one) matches EXPECT when given and matches neither REJECT nor a
# sanitizer's report, and it leaves no process running. The output is passed
# on as it comes. Every argument reaches the command as it came, an empty one
# too. The command runs under REAPER (cmake/test_reaper.cpp), which kills
# what the command left running, also outside its process group, and names
# it; at the time limit it kills the command and everything it started. So
# it does when this script or its caller (ctest) ends, however it ends: a
# stopped run leaves nothing of its tests running. What the reaper found
# comes in the output, after a tag of this run, and is taken out of it before
# the output is judged; no file is kept.
# halcyon_add_test registers every test through it.
#   cmake -DREAPER=program [-DEXIT=n] [-DTIMEOUT=s] [-DEXPECT=regex] [-DREJECT=regex]
#         -P RunTest.cmake -- command args...
# The call names each argument by its variable, quoted, so that none is
# dropped or split on its semicolons.
cmake_minimum_required(VERSION 3.22)
set(call "")
set(shown "")
set(seen FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen)
    string(APPEND call " \"\${CMAKE_ARGV${i}}\"")
    if("${CMAKE_ARGV${i}}" STREQUAL "")
      string(APPEND shown " \"\"")
    else()
      string(APPEND shown " ${CMAKE_ARGV${i}}")
    endif()
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(seen TRUE)
  endif()
endforeach()
if(call STREQUAL "")
  message(FATAL_ERROR "usage: cmake -DREAPER=program [-DEXIT=n] [-DTIMEOUT=s] [-DEXPECT=regex] [-DREJECT=regex] -P RunTest.cmake -- command args...")
endif()
if(NOT EXISTS "${REAPER}")
  message(FATAL_ERROR "the test reaper \"${REAPER}\" is missing: build the target test_reaper (of the host build, for a cross build)")
endif()
if("${EXIT}" STREQUAL "")
  set(EXIT 0)
endif()
set(limit "")
if(NOT "${TIMEOUT}" STREQUAL "")
  # The command and every process it started are killed at the limit.
  set(limit --timeout "${TIMEOUT}")
endif()
# What the reaper found, a line end and then one finding a line after the
# tag: "timeout", or "left PID COMMAND". The tag is new to each run, so that
# an inner run's findings, in the output of a test of the runner, are not
# taken for this one's.
string(RANDOM LENGTH 16 id)
set(tag "halcyon-test-${id}")

cmake_language(EVAL CODE "execute_process(COMMAND \"\${REAPER}\" ${limit} --ancestors 2 --tag ${tag} -- ${call}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)")
set(findings "")
if(out MATCHES "\n((${tag}: [^\n]*\n)+)")
  set(findings "${CMAKE_MATCH_1}")
  string(REPLACE "${CMAKE_MATCH_0}" "" out "${out}")
endif()
set(timed_out FALSE)
if(findings MATCHES "(^|\n)${tag}: timeout\n")
  set(timed_out TRUE)
endif()
# The processes left, a line each; a command line may hold a semicolon, so
# they stay one string.
string(REGEX REPLACE "${tag}: (timeout\n)?(left )?" "" left "${findings}")
string(STRIP "${left}" left)

# The reports of AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer
# and ThreadSanitizer, also from a child process whose exit status the
# program itself swallowed.
set(sanitizer_report "(ERROR|WARNING): [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer|: runtime error: ")
set(faults "")
if(timed_out)
  list(APPEND faults "did not end within its timeout of ${TIMEOUT} s")
elseif(NOT "${rc}" STREQUAL "${EXIT}")
  list(APPEND faults "exited with ${rc}, not ${EXIT}")
endif()
if(NOT "${EXPECT}" STREQUAL "" AND NOT out MATCHES "${EXPECT}")
  list(APPEND faults "the output does not match \"${EXPECT}\"")
endif()
if(NOT "${REJECT}" STREQUAL "" AND out MATCHES "${REJECT}")
  list(APPEND faults "the output matches \"${REJECT}\": \"${CMAKE_MATCH_0}\"")
endif()
if(out MATCHES "${sanitizer_report}")
  list(APPEND faults "a sanitizer reported: \"${CMAKE_MATCH_0}\"")
endif()
if(NOT left STREQUAL "")
  # They were killed.
  string(REPLACE "\n" "\n    " left "${left}")
  list(APPEND faults "left processes running:\n    ${left}")
endif()
if(faults)
  list(JOIN faults "\n  " faults)
  string(STRIP "${shown}" shown)
  message(FATAL_ERROR "FAILED: ${shown}\n  ${faults}")
endif()
