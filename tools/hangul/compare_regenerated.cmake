# Runs the generator into a scratch file and compares it with the committed table.
execute_process(COMMAND ${BUILDER} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hangul_ksc_table failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "regenerated table differs from ${COMMITTED}")
endif()
