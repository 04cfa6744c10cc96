# Checks that the table of scripts in docs/programs.md has a row for every
# file in scripts/ and none for a script that is not there, so that a new
# script cannot go undocumented.
#   cmake -DSOURCE=dir -P DocScripts.cmake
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
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "the scripts of ${page}:${faults}")
endif()
list(LENGTH present count)
message("${count} scripts, each listed")
