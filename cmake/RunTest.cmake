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
# stopped run leaves nothing of its tests running, nor their reports.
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
# What the reaper found, one finding a line: "timeout", or "left PID COMMAND".
# The reaper writes it, or removes it when the run was stopped; this script
# removes what it has read.
if(DEFINED ENV{TMPDIR})
  set(report "$ENV{TMPDIR}")
else()
  set(report /tmp)
endif()
string(RANDOM LENGTH 16 id)
string(APPEND report "/halcyon-test-${id}.report")

cmake_language(EVAL CODE "execute_process(COMMAND \"\${REAPER}\" ${limit} --ancestors 2 --report \"\${report}\" -- ${call}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)")
set(findings "")
if(EXISTS "${report}")
  file(STRINGS "${report}" findings)
  file(REMOVE "${report}")
endif()
set(left "")
foreach(finding IN LISTS findings)
  if(finding MATCHES "^left (.*)")
    list(APPEND left "${CMAKE_MATCH_1}")
  endif()
endforeach()

# The reports of AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer
# and ThreadSanitizer, also from a child process whose exit status the
# program itself swallowed.
set(sanitizer_report "(ERROR|WARNING): [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer|: runtime error: ")
set(faults "")
if("timeout" IN_LIST findings)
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
if(left)
  # They were killed.
  list(JOIN left "\n    " left)
  list(APPEND faults "left processes running:\n    ${left}")
endif()
if(faults)
  list(JOIN faults "\n  " faults)
  string(STRIP "${shown}" shown)
  message(FATAL_ERROR "FAILED: ${shown}\n  ${faults}")
endif()
