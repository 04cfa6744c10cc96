# Checks that the table of scripts in docs/programs.md has a row for every
# file in scripts/ and none for a script that is not there, so that a new
# script cannot go undocumented, and that each script answers --help and -h
# with its row's synopsis and refuses a word it does not take, a bad value
# or a JOBS that is no number, before it installs or builds anything.
# Checks too that the scripts take their arguments as a caller in any folder
# means them. WORK is a folder of its own for the checks.
#   cmake -DSOURCE=dir -DWORK=dir -P DocScripts.cmake
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/DocSection.cmake)
set(page ${SOURCE}/docs/programs.md)
file(READ ${page} text)
doc_section("${text}" "## Scripts" section)

# A row names its script first: "| `scripts/NAME ARGS...` | ...".
string(REGEX MATCHALL "\n\\| `scripts/[^` ]+" rows "${section}")
set(listed "")
foreach(row ${rows})
  string(REGEX REPLACE "^\n\\| `scripts/" "" name "${row}")
  list(APPEND listed ${name})
endforeach()
file(GLOB present RELATIVE ${SOURCE}/scripts LIST_DIRECTORIES false ${SOURCE}/scripts/*)

set(faults "")
foreach(name ${present})
  if(NOT name IN_LIST listed)
    string(APPEND faults "\n  scripts/${name} has no row")
  endif()
endforeach()
foreach(name ${listed})
  if(NOT name IN_LIST present)
    string(APPEND faults "\n  scripts/${name} is listed but not there")
  endif()
endforeach()

# A stand-in for cmake on the PATH names the folder it is to build in, and
# fails, so that nothing is built; one for gcovr keeps coverage.sh from
# installing it.
set(bin ${WORK}/bin)
set(caller ${WORK}/caller)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${bin} ${caller})
file(REAL_PATH ${caller} caller_real)
file(WRITE ${bin}/cmake [=[#!/bin/sh
prev=
for a; do [ "$prev" = -B ] && echo "cmake builds in $(realpath -m "$a")" >&2; prev=$a; done
exit 97
]=])
file(WRITE ${bin}/gcovr "#!/bin/sh\n")
file(CHMOD ${bin}/cmake ${bin}/gcovr PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{PATH} "${bin}:$ENV{PATH}")

# script_case(WHAT FOLDER EXIT EXPECT command...): the command, run in
# FOLDER, exits with EXIT and prints (both streams) what matches EXPECT.
function(script_case what folder exit expect)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${folder} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc STREQUAL "${exit}" OR NOT out MATCHES "${expect}")
    set(faults "${faults}\n  ${what}: exited with ${rc} (${exit} expected) and printed \"${out}\"" PARENT_SCOPE)
  endif()
endfunction()

set(scripts ${SOURCE}/scripts)
script_case("fuzz.sh refuses a target it does not have, naming those it has" ${caller} 2
            "^fuzz.sh: no target \"qhwr_api_fuz\"\nusage: [^\n]*\ntargets: qhwr_api_fuzz "
            ${scripts}/fuzz.sh qhwr_api_fuz)
script_case("fuzz.sh refuses a time that is not a number" ${caller} 2 "^fuzz.sh: SECONDS [^\n]*, not \"30m\"\n"
            ${scripts}/fuzz.sh qhwr_api_fuzz 30m)
script_case("format.sh takes a file from a subfolder" ${SOURCE}/inkrec 0 "^$"
            ../scripts/format.sh --check cli/ink_file.cpp)
script_case("format.sh takes its option after a file" ${SOURCE}/inkrec 0 "^$"
            ../scripts/format.sh cli/ink_file.cpp --check)
script_case("format.sh names a file it cannot find" ${SOURCE}/inkrec 2
            "^format.sh: cli/no_such_file.cpp: No such file or directory\n$"
            ../scripts/format.sh --check cli/no_such_file.cpp)
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" where "${caller_real}/cov")
script_case("coverage.sh builds in a folder taken from the caller's" ${caller} 97 "cmake builds in ${where}\n"
            ${scripts}/coverage.sh cov)
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" where "${caller_real}/rel")
script_case("answer-table.sh builds in a folder taken from the caller's" ${caller} 97 "cmake builds in ${where}\n"
            ${scripts}/answer-table.sh rel)

# The command-line convention. Stand-ins for everything the scripts install,
# fetch and build with fail loudly, so that a script that acts on these
# words shows it and changes nothing.
set(guard ${WORK}/guard)
file(MAKE_DIRECTORY ${guard})
foreach(program apt-get dpkg dpkg-query sudo npm node cmake ctest java gcovr clang-format clang clang++ taskset)
  file(WRITE ${guard}/${program} "#!/bin/sh\necho \"${program} was called: $*\" >&2\nexit 97\n")
  file(CHMOD ${guard}/${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(guarded_path "${guard}:$ENV{PATH}")

# run_script(SCRIPT [ENV VAR=VALUE...] [ARGS WORD...] [WORDS SHELL_WORDS]
# [OUTPUT FILE]): runs scripts/SCRIPT under the stand-ins; sets rc, out and
# err. WORDS, quoted as in the shell, can hold an empty word.
function(run_script script)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT;WORDS" "ENV;ARGS")
  set(output)
  if(arg_OUTPUT)
    set(output OUTPUT_FILE ${arg_OUTPUT})
  endif()
  set(command ${scripts}/${script} ${arg_ARGS})
  if(arg_WORDS)
    set(command sh -c "eval \"exec \\\"\\$0\\\" $1\"" ${scripts}/${script} "${arg_WORDS}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${guarded_path}" ${arg_ENV} ${command}
                  WORKING_DIRECTORY ${caller} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e ${output})
  set(rc "${r}" PARENT_SCOPE)
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
endfunction()

# refused(SCRIPT MESSAGE [ENV...] [ARGS...]): exits 2 with MESSAGE and the
# usage on standard error, and nothing on standard output.
function(refused script message)
  run_script(${script} ${ARGN})
  if(NOT rc STREQUAL "2" OR NOT out STREQUAL "" OR NOT err STREQUAL "${script}: ${message}\n${help_${script}}")
    string(JOIN " " words ${ARGN})
    set(faults "${faults}\n  ${script} ${words}: exited with ${rc} (2 expected) and printed \"${out}\" and on standard error \"${err}\" (\"${message}\" expected)" PARENT_SCOPE)
  endif()
endfunction()

# Every script: its usage on --help and -h, a refused unknown option, and
# --help on a full disk.
string(REGEX MATCHALL "\n\\| `scripts/[^`]+`" shown "${section}")
foreach(row ${shown})
  string(REGEX REPLACE "^\n\\| `scripts/|`$" "" synopsis "${row}")
  string(REPLACE "\\|" "|" synopsis "${synopsis}")
  string(REGEX MATCH "^[^ ]+" script "${synopsis}")
  if(NOT EXISTS ${scripts}/${script})
    continue()
  endif()
  run_script(${script} ARGS --help)
  set(help_${script} "${out}")
  if(NOT rc STREQUAL "0" OR NOT err STREQUAL "" OR NOT out MATCHES "^usage: ([^\n]*)\n" OR
     NOT CMAKE_MATCH_1 STREQUAL "scripts/${synopsis}")
    string(APPEND faults "\n  ${script} --help: exited with ${rc} and printed \"${out}\" and on standard error \"${err}\"; its row shows \"scripts/${synopsis}\"")
  endif()
  run_script(${script} ARGS -h)
  if(NOT rc STREQUAL "0" OR NOT err STREQUAL "" OR NOT out STREQUAL "${help_${script}}")
    string(APPEND faults "\n  ${script} -h: exited with ${rc} and printed \"${out}\" and on standard error \"${err}\"")
  endif()
  refused(${script} "unknown option --bogus" ARGS --bogus)
  run_script(${script} ARGS --help OUTPUT /dev/full)
  if(NOT rc STREQUAL "3" OR NOT err STREQUAL "${script}: standard output: cannot write: No space left on device\n")
    string(APPEND faults "\n  ${script} --help >/dev/full: exited with ${rc} (3 expected) and printed \"${err}\"")
  endif()
endforeach()

# The words and values each script refuses.
foreach(script install-deps.sh install-deps-arm.sh fetch-stroke-data.sh demo.sh java-demo.sh test.sh test-arm.sh)
  refused(${script} "unknown argument extra" ARGS extra)
endforeach()
refused(test.sh "unknown option --" ARGS -- --help)
refused(demo.sh "JOBS is a whole number above 0, not \"0\"" ENV JOBS=0)
refused(java-demo.sh "JOBS is a whole number above 0, not \"x\"" ENV JOBS=x)
refused(test.sh "JOBS is a whole number above 0, not \"-1\"" ENV JOBS=-1)
refused(test-arm.sh "JOBS is a whole number above 0, not \"3 \"" ENV "JOBS=3 ")
refused(coverage.sh "JOBS is a whole number above 0, not \"2x\"" ENV JOBS=2x)
refused(fuzz.sh "JOBS is a whole number above 0, not \"00\"" ENV JOBS=00 ARGS --ci)
refused(fuzz.sh "no target given")
refused(fuzz.sh "unknown argument extra" ARGS --ci 10 extra)
refused(coverage.sh "unknown argument b" ARGS a b)
refused(coverage.sh "unknown option -x" ARGS -x)
refused(answer-table.sh "unknown argument b" ARGS a b)
refused(format.sh "unknown option -x" ARGS --check -x)
# An option is given once, before or after the names.
refused(format.sh "--check given twice" ARGS --check --check)
refused(format.sh "--check given twice" ARGS --check a.cpp --check)
refused(fuzz.sh "--ci given twice" ARGS --ci --ci)
refused(stress-tests.sh "-n given twice" ARGS -n 1 -n 2 build)
refused(stress-tests.sh "-n given twice" ARGS -n 1 build -n 2)
refused(coverage.sh "unknown option -x" ARGS cov -x)
refused(stress-tests.sh "no BUILD_DIR given")
refused(stress-tests.sh "unknown argument extra" ARGS build extra)
refused(stress-tests.sh "RUNS is a whole number above 0, not \"0\"" ARGS -n 0 build)
refused(stress-tests.sh "JOBS is a whole number above 0, not \"x\"" ARGS -j x build)
refused(stress-tests.sh "-n needs a value" ARGS -n)
refused(stress-tests.sh "BUILD_DIR \"nodir\" is not a folder" ARGS nodir)
# An empty word is refused as the programs refuse it, before or after "--".
foreach(script java-demo.sh format.sh fuzz.sh coverage.sh answer-table.sh stress-tests.sh)
  refused(${script} "an argument is empty" WORDS "''")
endforeach()
refused(format.sh "an argument is empty" WORDS "--check -- ''")
refused(stress-tests.sh "-o wants a folder name, not \"-h\" (a folder whose name starts with '-' is ./-h)" ARGS -o -h .)
refused(stress-tests.sh "-o wants a folder name, not an empty word" WORDS "-o '' .")
refused(stress-tests.sh "CPUS is a list of cores such as 0,1 or 0-3, not \"\"" WORDS "-c '' .")
refused(stress-tests.sh "CPUS is a list of cores such as 0,1 or 0-3, not \"0,,1\"" ARGS -c 0,,1 .)
refused(test.sh "JOBS is at most 2147483647, not \"99999999999999999999\"" ENV JOBS=99999999999999999999)
refused(stress-tests.sh "RUNS is at most 2147483647, not \"2147483648\"" ARGS -n 2147483648 .)
# The value of an option asks for no help; a --help among other words does.
refused(stress-tests.sh "RUNS is a whole number above 0, not \"-h\"" ARGS -n -h build)
# A request for help wins over every other word before "--", a wrong one too.
foreach(args "fuzz.sh;--ci;--help" "stress-tests.sh;-o;out;-h" "format.sh;--check;--help" "format.sh;--bogus;--help"
             "stress-tests.sh;-n;0;build;-h" "coverage.sh;a;b;-h")
  list(POP_FRONT args script)
  run_script(${script} ARGS ${args})
  if(NOT rc STREQUAL "0" OR NOT err STREQUAL "" OR NOT out STREQUAL "${help_${script}}")
    string(APPEND faults "\n  ${script} ${args}: exited with ${rc} and printed \"${out}\" and on standard error \"${err}\"")
  endif()
endforeach()

# "--" ends the options of a script that takes words: what follows is
# taken as a name, one that starts with "-" too.
file(WRITE ${caller}/mine/notes.txt "mine\n")
script_case("coverage.sh refuses a folder of the caller's" ${caller} 2
            "^coverage.sh: BUILD \"mine\" holds files but no build; name a new or empty folder, or a coverage build\n"
            ${scripts}/coverage.sh mine)
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" where "${caller_real}/cov")
script_case("coverage.sh takes -- before its BUILD" ${caller} 97 "cmake builds in ${where}\n"
            ${scripts}/coverage.sh -- cov)
# coverage.sh makes no coverage build of a build of another kind (the
# demo's, which the install would then take instrumented), and builds in one
# it made before.
file(WRITE ${caller}/demo/CMakeCache.txt "CMAKE_CXX_FLAGS:STRING=\n")
script_case("coverage.sh refuses a build without coverage" ${caller} 2
            "^coverage.sh: BUILD \"demo\" is a build without coverage; name a new or empty folder, or a coverage build\n"
            ${scripts}/coverage.sh demo)
file(WRITE ${caller}/covered/CMakeCache.txt "CMAKE_CXX_FLAGS:STRING=--coverage\n")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" where "${caller_real}/covered")
script_case("coverage.sh builds again in its own build" ${caller} 97 "cmake builds in ${where}\n"
            ${scripts}/coverage.sh covered)
file(WRITE ${caller}/covered-atomic/CMakeCache.txt "CMAKE_CXX_FLAGS:STRING=--coverage -fprofile-update=atomic\n")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" where "${caller_real}/covered-atomic")
script_case("coverage.sh builds again in the build it makes now" ${caller} 97 "cmake builds in ${where}\n"
            ${scripts}/coverage.sh covered-atomic)
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" where "${caller_real}/rel")
script_case("answer-table.sh takes -- before its BUILD" ${caller} 97 "cmake builds in ${where}\n"
            ${scripts}/answer-table.sh -- rel)
script_case("fuzz.sh takes -- before its target" ${caller} 97 "^cmake builds in [^\n]*/build-fuzz\n$"
            ${scripts}/fuzz.sh -- qhwr_api_fuzz 5)
script_case("fuzz.sh takes a word after -- as a target" ${caller} 2 "^fuzz.sh: no target \"--ci\"\n"
            ${scripts}/fuzz.sh -- --ci)
# A name is taken whole, its trailing newline too: "a.cpp<newline>" is not a.cpp.
file(WRITE ${caller}/a.cpp "int a;\n")
run_script(format.sh ARGS "a.cpp\n")
if(NOT rc STREQUAL "2" OR NOT err STREQUAL "format.sh: a.cpp\n: No such file or directory\n")
  string(APPEND faults "\n  format.sh 'a.cpp<newline>': exited with ${rc} (2 expected) and printed \"${err}\"")
endif()
script_case("format.sh takes a file after --" ${SOURCE}/inkrec 2 "^format.sh: -x.cpp: No such file or directory\n$"
            ../scripts/format.sh --check -- -x.cpp)

# stress-tests.sh writes its results in a folder that is new, empty or an
# earlier run's, and refuses one that holds anything else, leaving it as it
# was. Its ctest and taskset here run nothing.
set(stress ${WORK}/stress)
file(MAKE_DIRECTORY ${stress}/bin ${stress}/build ${stress}/mine ${stress}/empty)
file(WRITE ${stress}/build/CTestTestfile.cmake "")
file(WRITE ${stress}/mine/notes.txt "mine\n")
file(WRITE ${stress}/bin/taskset "#!/bin/sh\nshift 2\nexec \"$@\"\n")
file(WRITE ${stress}/bin/ctest "#!/bin/sh\necho ctest \"$@\"\n")
file(CHMOD ${stress}/bin/taskset ${stress}/bin/ctest PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
function(stress_case what exit expect)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${stress}/bin:${guarded_path}" ${scripts}/stress-tests.sh ${ARGN}
                  WORKING_DIRECTORY ${stress} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc STREQUAL "${exit}" OR NOT out MATCHES "${expect}")
    set(faults "${faults}\n  stress-tests.sh ${what}: exited with ${rc} (${exit} expected) and printed \"${out}\"" PARENT_SCOPE)
  endif()
endfunction()
set(theirs "holds files that are not the results of an earlier run")
stress_case("into a folder of the caller's" 2 "^stress-tests.sh: \"mine\" ${theirs}" -n 1 -o mine build)
stress_case("into the build" 2 "^stress-tests.sh: \"build\" ${theirs}" -n 1 -o build build)
stress_case("into an empty folder" 0 "0 of 2 runs failed" -n 2 -o empty build)
stress_case("over an earlier run" 0 "0 of 1 runs failed" -n 1 -o empty build)
stress_case("after -- and into the default folder" 0 "0 of 1 runs failed \\(ctest -j6 -R x," -n 1 -- build -- -R x)
stress_case("with its options after BUILD_DIR" 0 "0 of 1 runs failed \\(ctest -j2 -R x," build -n 1 -j 2 -- -R x)
file(WRITE ${stress}/build/stress/runs/notes.txt "mine\n")
stress_case("over an earlier run that holds more" 2 "${theirs}" -n 1 build)
foreach(file mine/notes.txt build/CTestTestfile.cmake build/stress/runs/notes.txt empty/runs/1.out)
  if(NOT EXISTS ${stress}/${file})
    string(APPEND faults "\n  stress-tests.sh removed ${file}")
  endif()
endforeach()
if(EXISTS ${stress}/empty/runs/2.out)
  string(APPEND faults "\n  stress-tests.sh kept an earlier run's runs/2.out beside its own")
endif()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "the scripts of ${page}:${faults}")
endif()
list(LENGTH present count)
message("${count} scripts, each listed")
