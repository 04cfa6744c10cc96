# Runs the builder into a scratch file and compares it with the committed tables.
execute_process(COMMAND ${BUILDER} ${DATA} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "strokes_build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "regenerated tables differ from ${COMMITTED}")
endif()
