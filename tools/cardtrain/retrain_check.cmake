# Retrains into OUT and compares every table with the committed ones.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/models)
execute_process(COMMAND ${TRAINER} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cardtrain failed: ${rc}")
endif()
foreach(f eng_classes.txt notch.txt confusion.txt models/eng_first.bin models/eng_second.bin
          models/eng_lda.bin models/eng_pre.bin)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${EXPECTED}/${f} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "retrained ${f} differs from the committed one")
  endif()
endforeach()
