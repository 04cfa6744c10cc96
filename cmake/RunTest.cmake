# Runs one test's command and judges it on its exit status and its output
# together. It fails unless the command exits with EXIT (0 when not given),
# its output (standard output and error as one) matches EXPECT when given and
# matches neither REJECT nor a sanitizer's report. The output is passed on as
# it comes. halcyon_add_test registers every test through it.
#   cmake [-DEXIT=n] [-DEXPECT=regex] [-DREJECT=regex] -P RunTest.cmake -- command args...
set(command "")
set(seen FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen)
    # A semicolon inside an argument (a shell line) stays in it.
    string(REPLACE ";" "\\;" arg "${CMAKE_ARGV${i}}")
    list(APPEND command "${arg}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(seen TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "usage: cmake [-DEXIT=n] [-DEXPECT=regex] [-DREJECT=regex] -P RunTest.cmake -- command args...")
endif()
if("${EXIT}" STREQUAL "")
  set(EXIT 0)
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
  ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)

# The reports of AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer
# and ThreadSanitizer, also from a child process whose exit status the
# program itself swallowed.
set(sanitizer_report "(ERROR|WARNING): [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer|: runtime error: ")
set(faults "")
if(NOT "${rc}" STREQUAL "${EXIT}")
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
if(faults)
  list(JOIN faults "\n  " faults)
  list(JOIN command " " command)
  message(FATAL_ERROR "FAILED: ${command}\n  ${faults}")
endif()
