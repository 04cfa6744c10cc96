# Checks that RunTest.cmake passes and fails shell lines for the right
# reasons. The lines' own output stays captured here, so that the reports they
# print do not reach the runner that judges this test. REAPER is the program
# the runner runs commands under, JNI_CHECK_FAULT what the Java tests reject.
#   cmake -DREAPER=program -DJNI_CHECK_FAULT=regex -P RunTestSelfTest.cmake
cmake_minimum_required(VERSION 3.22)
set(runner ${CMAKE_CURRENT_LIST_DIR}/RunTest.cmake)
set(failures 0)
string(RANDOM LENGTH 16 id)
set(pids "/tmp/halcyon-runner-self-test-${id}.pids")
if(DEFINED ENV{TMPDIR})
  set(pids "$ENV{TMPDIR}/halcyon-runner-self-test-${id}.pids")
endif()

# check(WHAT VERDICT SHELL-LINE [EXIT n] [TIMEOUT s] [EXPECT regex]
#       [REJECT regex] [LEAVES named|unnamed] [ARGS arg...]): VERDICT is
# "pass", or the text of the runner's complaint. ARGS follow the line as $1,
# $2... With LEAVES the line writes the ids of processes it leaves running
# into the file @pids@, one a line; none of them may be running once the
# runner has returned, and with "named" the runner's complaint names each.
function(check what verdict line)
  cmake_parse_arguments(PARSE_ARGV 3 C "" "EXIT;TIMEOUT;EXPECT;REJECT;LEAVES" "ARGS")
  file(REMOVE "${pids}")
  string(REPLACE "@pids@" "${pids}" line "${line}")
  # Each argument by its variable, so that an empty one stays.
  set(args "")
  set(i 0)
  foreach(arg IN LISTS C_ARGS)
    set(arg${i} "${arg}")
    string(APPEND args " \"\${arg${i}}\"")
    math(EXPR i "${i} + 1")
  endforeach()
  cmake_language(EVAL CODE "execute_process(
    COMMAND \${CMAKE_COMMAND} \"-DEXIT=\${C_EXIT}\" \"-DTIMEOUT=\${C_TIMEOUT}\" \"-DEXPECT=\${C_EXPECT}\"
            \"-DREJECT=\${C_REJECT}\" \"-DREAPER=\${REAPER}\" -P \${runner} -- sh -c \"\${line}\" sh ${args}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)")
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
  if(C_LEAVES)
    set(left "")
    if(EXISTS "${pids}")
      file(STRINGS "${pids}" left)
    endif()
    if(left STREQUAL "")
      set(right FALSE)
    endif()
    foreach(pid IN LISTS left)
      if(EXISTS "/proc/${pid}")
        message(STATUS "still running: ${pid}")
        set(right FALSE)
      endif()
      if(C_LEAVES STREQUAL "named" AND NOT out MATCHES "\n *${pid} ")
        set(right FALSE)
      endif()
    endforeach()
    file(REMOVE "${pids}")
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
# A hang is killed at the timeout, with whatever it started.
check("a command that ends within its timeout" pass "echo hello" TIMEOUT 30 EXPECT hello)
check("a command that hangs" "did not end within its timeout of 1 s" "sleep 60" TIMEOUT 1)
check("a command whose child hangs" "did not end within its timeout of 1 s" "sleep 60 & wait" TIMEOUT 1)
# What a command leaves running fails it and is killed, wherever it went: a
# child in the background, one in a session and process group of its own,
# one whose parent has ended. Each writes its own id, so that it is known
# once it runs.
set(own_session "setsid sh -c 'echo $$ >> @pids@; exec sleep 62'")
check("a child left in the background" "left processes running" "sleep 61 & echo $! >> @pids@" LEAVES named)
check("a child left in a session of its own" "left processes running"
      "${own_session} & while ! test -s @pids@; do sleep 0.01; done" LEAVES named)
check("a grandchild left in a session of its own, its parent gone" "left processes running"
      "(${own_session} &); while ! test -s @pids@; do sleep 0.01; done" LEAVES named)
check("a grandchild left running and a sanitizer report" "a sanitizer reported"
      "(sleep 63 & echo $! >> @pids@); echo 'SUMMARY: AddressSanitizer: heap-use-after-free' >&2" LEAVES named)
# A child that was killed and is on its way out is not left running.
check("a child killed before the end" pass "sleep 64 & kill $!")
# At the time limit the runner kills what the command started, also what
# left its group.
check("a command that hangs, its grandchild in a session of its own" "did not end within its timeout of 5 s"
      "(${own_session} &); while ! test -s @pids@; do sleep 0.01; done; sleep 60" TIMEOUT 5 LEAVES unnamed)
# Every argument reaches the command as it was given.
check("an empty argument" pass "test $# = 3 && test -z \"$2\" && test \"$3\" = y" ARGS x "" y)
check("an argument with a semicolon" pass "test $# = 1 && test \"$1\" = 'a;b'" ARGS "a;b")
# What -Xcheck:jni prints fails a Java test; what the bridge logs does not.
foreach(warning "WARNING: JNI local refs: 33, exceeds capacity: 32"
                "WARNING in native method: JNI call made without checking exceptions when required to"
                "Warning: Calling other JNI functions in the scope of Get/ReleasePrimitiveArrayCritical"
                "FATAL ERROR in native method: Bad global or local ref passed to JNI")
  check("a JNI check: ${warning}" "the output matches" "echo started && echo '${warning}' && echo done"
        REJECT "${JNI_CHECK_FAULT}")
endforeach()
check("a bridge's own log line" pass "echo 'E libKRDjni: ERROR: registerNatives failed (no WARNING here)' >&2"
      REJECT "${JNI_CHECK_FAULT}")

if(failures GREATER 0)
  message(FATAL_ERROR "the test runner judged ${failures} case(s) wrongly")
endif()
