# Checks that the table of scripts in docs/programs.md has a row for every
# file in scripts/ and none for a script that is not there, so that a new
# script cannot go undocumented, and that a script's usage message is its
# row's synopsis. Checks too that the scripts take their
# arguments as a caller in any folder means them, and refuse a mistyped one
# before they build anything. WORK is a folder of its own for the checks.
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

# A script that prints its usage prints what its row shows.
string(REGEX MATCHALL "\n\\| `scripts/[^`]+`" shown "${section}")
foreach(row ${shown})
  string(REGEX REPLACE "^\n\\| `|`$" "" row "${row}")
  string(REPLACE "\\|" "|" row "${row}")
  string(REGEX MATCH "^scripts/[^ ]+" script "${row}")
  if(NOT EXISTS ${SOURCE}/${script})
    continue()
  endif()
  file(READ ${SOURCE}/${script} code)
  string(REGEX MATCH "\"usage: ([^\"]*)\"" usage "${code}")
  string(REPLACE "$0" "${script}" usage "${CMAKE_MATCH_1}")
  if(NOT usage STREQUAL "" AND NOT usage STREQUAL row)
    string(APPEND faults "\n  ${script} prints the usage \"${usage}\", its row shows \"${row}\"")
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
script_case("format.sh names a file it cannot find" ${SOURCE}/inkrec 2
            "^format.sh: cli/no_such_file.cpp: No such file or directory\n$"
            ../scripts/format.sh --check cli/no_such_file.cpp)
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" where "${caller_real}/cov")
script_case("coverage.sh builds in a folder taken from the caller's" ${caller} 97 "cmake builds in ${where}\n"
            ${scripts}/coverage.sh cov)

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "the scripts of ${page}:${faults}")
endif()
list(LENGTH present count)
message("${count} scripts, each listed")
