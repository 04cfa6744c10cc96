# Checks that RunTest.cmake passes and fails shell lines for the right
# reasons. The lines' own output stays captured here, so that the reports they
# print do not reach the runner that judges this test.
set(runner ${CMAKE_CURRENT_LIST_DIR}/RunTest.cmake)
set(failures 0)

# check(WHAT VERDICT SHELL-LINE [EXIT n] [EXPECT regex] [REJECT regex]):
# VERDICT is "pass", or the text of the runner's complaint.
function(check what verdict line)
  cmake_parse_arguments(C "" "EXIT;EXPECT;REJECT" "" ${ARGN})
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DEXIT=${C_EXIT}" "-DEXPECT=${C_EXPECT}" "-DREJECT=${C_REJECT}" -P ${runner} -- sh -c "${line}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(verdict STREQUAL "pass")
    set(right FALSE)
    if(rc EQUAL 0)
      set(right TRUE)
    endif()
  else()
    string(FIND "${out}" "${verdict}" at)
    set(right FALSE)
    if(NOT rc EQUAL 0 AND at GREATER -1)
      set(right TRUE)
    endif()
  endif()
  if(right)
    message(STATUS "ok: ${what}")
  else()
    message(STATUS "WRONG: ${what}: expected \"${verdict}\", the runner exited with ${rc}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

check("the expected text and exit 0" pass "echo hello" EXPECT hello)
check("the expected text, then exit 1" "exited with 1, not 0" "echo hello && exit 1" EXPECT hello)
check("a refusal with its own exit status" pass "echo 'x: bad' >&2 && exit 2" EXIT 2 EXPECT "^x: bad")
check("a refusal with another exit status" "exited with 1, not 2" "echo 'x: bad' >&2 && exit 1" EXIT 2)
check("a refusal that exits 0" "exited with 0, not 2" "echo 'x: bad' >&2" EXIT 2)
check("killed by a signal" "exited with" "kill -ABRT $$")
check("the expected text missing" "does not match" "echo hullo" EXPECT hello)
check("a rejected line" "matches \"WARNING in native method\"" "echo 'WARNING in native method: JNI call'"
      REJECT "WARNING in native method")
# Sanitizer reports on either stream, with exit 0 as from a child whose
# status was swallowed.
check("AddressSanitizer" "a sanitizer reported"
      "echo '==7==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020' >&2")
check("LeakSanitizer" "a sanitizer reported" "echo '==7==ERROR: LeakSanitizer: detected memory leaks' >&2")
check("UndefinedBehaviorSanitizer" "a sanitizer reported"
      "echo 'a.cpp:3:5: runtime error: signed integer overflow' >&2")
check("ThreadSanitizer" "a sanitizer reported" "echo 'WARNING: ThreadSanitizer: data race (pid=7)'")
check("a sanitizer report after the expected text" "a sanitizer reported"
      "echo hello && echo 'SUMMARY: AddressSanitizer: heap-use-after-free' >&2" EXPECT hello)

if(failures GREATER 0)
  message(FATAL_ERROR "the test runner judged ${failures} case(s) wrongly")
endif()
