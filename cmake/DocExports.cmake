# Checks that every function a shared library exports (the names of its
# version script) is named for its callers: in an installed header or in a
# page of the reference, a JNI native by its method's name in java.md.
#   cmake -DSOURCE=dir -P DocExports.cmake
cmake_minimum_required(VERSION 3.22)
set(named "")
foreach(file inkrec/include/inkrec/qhwr_api.h cardocr/include/krd/krd_api.h docs/interfaces.md docs/java.md)
  file(READ ${SOURCE}/${file} text)
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" words "${text}")
  list(APPEND named ${words})
endforeach()
list(REMOVE_DUPLICATES named)

set(unnamed "")
set(count 0)
foreach(map inkrec/exports.map cardocr/exports.map cardocr_jni/exports.map)
  file(READ ${SOURCE}/${map} text)
  string(REGEX REPLACE "local:.*" "" text "${text}")
  string(REPLACE "global:" "" text "${text}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" exported "${text}")
  foreach(name ${exported})
    math(EXPR count "${count} + 1")
    # Java_com_example_Class_Method is the native of Method.
    string(REGEX REPLACE "^Java_.*_([A-Za-z0-9]+)$" "\\1" method "${name}")
    if(NOT name IN_LIST named AND NOT method IN_LIST named)
      string(APPEND unnamed "\n  ${name} (${map})")
    endif()
  endforeach()
endforeach()
if(NOT unnamed STREQUAL "")
  message(FATAL_ERROR "exported, but named in no header or page:${unnamed}")
endif()
message("${count} exported functions, each named")
