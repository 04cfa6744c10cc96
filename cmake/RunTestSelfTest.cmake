# Checks that RunTest.cmake passes and fails shell lines for the right
# reasons. The lines' own output stays captured here, so that the reports they
# print do not reach the runner that judges this test. REAPER is the program
# the runner runs commands under, JNI_CHECK_FAULT what the Java tests reject.
#   cmake -DREAPER=program -DJNI_CHECK_FAULT=regex -P RunTestSelfTest.cmake
cmake_minimum_required(VERSION 3.22)
set(runner ${CMAKE_CURRENT_LIST_DIR}/RunTest.cmake)
set(failures 0)
string(RANDOM LENGTH 16 id)
set(tmp /tmp)
if(DEFINED ENV{TMPDIR})
  set(tmp "$ENV{TMPDIR}")
  set(tmpdir_before "$ENV{TMPDIR}")
endif()
set(pids "${tmp}/halcyon-runner-self-test-${id}.pids")

# Prints a case's verdict, and why when it is wrong. Called in a function,
# it counts a wrong case in that function's caller.
macro(report_case what right why)
  if(${right})
    message(STATUS "ok: ${what}")
  else()
    message(STATUS "WRONG: ${what}: ${why}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endmacro()

# check(WHAT VERDICT SHELL-LINE [EXIT n] [TIMEOUT s] [EXPECT regex]
#       [REJECT regex] [LEAVES named|unnamed] [UNSAID regex] [ARGS arg...]):
# VERDICT is "pass", or the text of the runner's complaint, which must not
# match UNSAID. ARGS follow the line as $1, $2... With LEAVES the line writes
# the ids of processes it leaves running into the file @pids@, one a line;
# none of them may be running once the runner has returned, and with "named"
# the runner's complaint names each.
function(check what verdict line)
  cmake_parse_arguments(PARSE_ARGV 3 C "" "EXIT;TIMEOUT;EXPECT;REJECT;LEAVES;UNSAID" "ARGS")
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
  if(NOT "${C_UNSAID}" STREQUAL "" AND out MATCHES "${C_UNSAID}")
    set(right FALSE)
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
  report_case("${what}" ${right} "expected \"${verdict}\", the runner exited with ${rc}")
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
# What the runner found is not judged as the test's output; another run's
# findings there are output like any other.
check("a child left, the output judged without the finding" "left processes running"
      "printf hello; sleep 65 & echo $! >> @pids@" EXPECT "^hello$" REJECT "sleep 6" LEAVES named
      UNSAID "does not match|the output matches")
check("another run's finding in the output" pass
      "printf 'hello\\nhalcyon-test-0123456789abcdef: left 1 sleep 9\\n'" EXPECT "left 1 sleep 9\n$")
# A child that was killed and is on its way out is not left running.
check("a child killed before the end" pass "sleep 64 & kill $!")
# At the time limit the runner kills what the command started, also what
# left its group. The limits give a loaded machine room to start all that
# the line starts before the limit is reached.
check("a command that hangs, its grandchild in a session of its own" "did not end within its timeout of 20 s"
      "(${own_session} &); while ! test -s @pids@; do sleep 0.01; done; sleep 60" TIMEOUT 20 LEAVES unnamed)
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


# A stopped run stops its tests. A stand-in for ctest, in a session of its
# own, runs the runner on a line that starts a child, and one in a session
# of its own too; then the stand-in, or the runner, or the stand-in's whole
# group is signalled, or the run reaches its timeout. A nested run's line
# runs the runner on that line in turn, as a test of the runner does. Each
# process of the run must end within the deadline, and nothing of the run
# may be left in the temporary folder.
set(stop_work "${tmp}/halcyon-runner-stop-${id}")
# Prints the ids of those named that still run: a zombie only waits to be
# reaped. (No semicolon: the line is passed on as a list.)
set(still_running [=[
for p
do
  s=$(cat /proc/$p/stat 2>/dev/null) || continue
  s=${s##*) }
  [ "${s%% *}" = Z ] || echo $p
done]=])

# Waits until the command prints nothing, or the deadline passes; gives what
# it printed last.
function(wait_until seconds out)
  string(TIMESTAMP start %s)
  math(EXPR end "${start} + ${seconds}")
  while(TRUE)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE printed OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(TIMESTAMP now %s)
    if(printed STREQUAL "" OR now GREATER_EQUAL end)
      break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.05)
  endwhile()
  set(${out} "${printed}" PARENT_SCOPE)
endfunction()

# check_stop(WHAT [SIGNAL name TO ctest|runner|group] [TIMEOUT s] [NESTED])
function(check_stop what)
  cmake_parse_arguments(PARSE_ARGV 1 S "NESTED" "SIGNAL;TO;TIMEOUT" "")
  file(REMOVE_RECURSE "${stop_work}")
  file(MAKE_DIRECTORY "${stop_work}")
  set(pids "${stop_work}/pids")
  set(runner_pid "${stop_work}/runner.pid")
  # Each process of the test writes its id, the runner's reaper ($PPID) too.
  file(WRITE "${stop_work}/test.sh" "sleep 301 & echo $! >> '${pids}'
setsid sh -c 'echo $$ >> \"${pids}\"; exec sleep 302' &
echo $$ >> '${pids}'; echo $PPID >> '${pids}'; wait\n")
  set(count 4)
  set(command sh "${stop_work}/test.sh")
  if(S_NESTED)
    file(WRITE "${stop_work}/nested.sh" "'${CMAKE_COMMAND}' '-DREAPER=${REAPER}' -P '${runner}' -- sh '${stop_work}/test.sh' &
echo $! >> '${pids}'; echo $$ >> '${pids}'; echo $PPID >> '${pids}'; wait\n")
    set(count 7)
    set(command sh "${stop_work}/nested.sh")
  endif()
  file(WRITE "${stop_work}/ctest.sh" "\"$@\" &\necho $! > '${runner_pid}'\nwait\n")
  set(ENV{TMPDIR} "${stop_work}")
  execute_process(
    COMMAND sh -c "setsid sh \"$@\" </dev/null >'${stop_work}/log' 2>&1 & echo $!" sh
            ${stop_work}/ctest.sh ${CMAKE_COMMAND} -DREAPER=${REAPER} -DTIMEOUT=${S_TIMEOUT} -P ${runner} -- ${command}
    OUTPUT_VARIABLE ctest OUTPUT_STRIP_TRAILING_WHITESPACE)
  unset(ENV{TMPDIR})
  if(DEFINED tmpdir_before)
    set(ENV{TMPDIR} "${tmpdir_before}")
  endif()
  # The test has started once its ids are written.
  wait_until(60 starting sh -c "test -s '${runner_pid}' && test -s '${pids}' && test $(wc -l < '${pids}') = ${count} || echo starting")
  set(right TRUE)
  set(run "")
  if(starting STREQUAL "")
    file(STRINGS "${runner_pid}" run)
    file(STRINGS "${pids}" test)
    if(S_TO STREQUAL "ctest")
      set(target ${ctest})
    elseif(S_TO STREQUAL "runner")
      set(target ${run})
    else()
      set(target -${ctest})
    endif()
    list(APPEND run ${ctest} ${test})
    set(deadline 30)
    if(S_SIGNAL)
      execute_process(COMMAND sh -c "kill -${S_SIGNAL} ${target}")
    else()
      math(EXPR deadline "${deadline} + ${S_TIMEOUT}")
    endif()
    wait_until(${deadline} left sh -c "${still_running}" sh ${run})
    if(NOT left STREQUAL "")
      string(REPLACE "\n" " " left "${left}")
      message(STATUS "still running: ${left}")
      execute_process(COMMAND sh -c "kill -KILL ${left}")
      set(right FALSE)
    endif()
    file(GLOB kept RELATIVE "${stop_work}" "${stop_work}/*")
    list(REMOVE_ITEM kept pids runner.pid log ctest.sh test.sh nested.sh)
    if(kept)
      message(STATUS "left behind: ${kept}")
      set(right FALSE)
    endif()
    if(S_TIMEOUT AND EXISTS "${stop_work}/log")
      file(READ "${stop_work}/log" log)
      if(NOT log MATCHES "did not end within its timeout of ${S_TIMEOUT} s")
        message(STATUS "the run did not end at its timeout")
        set(right FALSE)
      endif()
    endif()
  else()
    message(STATUS "the test did not start")
    execute_process(COMMAND sh -c "kill -KILL -${ctest}")
    set(right FALSE)
  endif()
  if(NOT right AND EXISTS "${stop_work}/log")
    file(READ "${stop_work}/log" log)
    message(STATUS "the runner printed:\n${log}")
  endif()
  file(REMOVE_RECURSE "${stop_work}")
  report_case("${what}" ${right} "the run's processes must end and leave nothing behind")
endfunction()

check_stop("ctest stopped" SIGNAL TERM TO ctest)
check_stop("ctest killed" SIGNAL KILL TO ctest)
check_stop("ctest hung up" SIGNAL HUP TO ctest)
check_stop("the runner killed, as at ctest's own time limit" SIGNAL KILL TO runner)
check_stop("the whole group stopped, as by Ctrl-C" SIGNAL TERM TO group)
check_stop("the whole group killed, as at a CI's time limit" SIGNAL KILL TO group)
# The outer runner lets the inner one end its own test.
check_stop("a nested run, ctest killed" SIGNAL KILL TO ctest NESTED)
check_stop("a nested run, the whole group killed" SIGNAL KILL TO group NESTED)
check_stop("a nested run at its timeout" TIMEOUT 30 NESTED)

if(failures GREATER 0)
  message(FATAL_ERROR "the test runner judged ${failures} case(s) wrongly")
endif()
