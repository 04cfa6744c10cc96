# Fails unless the dynamic symbols that LIB defines are exactly the names
# listed in its version script MAP: nothing internal leaks, nothing promised
# is missing. Run with -DNM=... -DLIB=... -DMAP=...
execute_process(COMMAND ${NM} -D --defined-only ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIB}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(exported)
foreach(line ${lines})
  # "address type name[@version]"
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^@ ]+)")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()

file(READ ${MAP} map)
string(REGEX REPLACE "local:.*" "" map "${map}")
string(REPLACE "global:" "" map "${map}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" promised "${map}")

set(leaked ${exported})
list(REMOVE_ITEM leaked ${promised})
set(missing ${promised})
list(REMOVE_ITEM missing ${exported})
if(leaked OR missing)
  list(JOIN leaked "\n  " leaked)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "${LIB}\nexported but not in ${MAP}:\n  ${leaked}\npromised but not exported:\n  ${missing}")
endif()
list(LENGTH exported n)
message(STATUS "${LIB} exports its ${n} interface symbols alone")
