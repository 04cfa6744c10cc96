# Runs krd-cli on a card and on copies of it whose headers are written in
# other legal ways, and checks that each copy reads as the card does. The
# card's header is "P6\n1600 1200\n255\n": each copy puts a header start in
# front that ends inside a comment, so that the card's "P6" line becomes the
# rest of that comment.
execute_process(COMMAND ${CLI} --data ${DATA} ${CARD} OUTPUT_VARIABLE expected RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT expected MATCHES "^\\{\"result\": 1, ")
  message(FATAL_ERROR "krd-cli did not read the card itself (exit ${rc})")
endif()
string(REPEAT "x" 5000 long)
set(starts
  "P6\n#${long}"
  "P6#a\n# the header goes on\r#")
set(n 0)
foreach(start IN LISTS starts)
  math(EXPR n "${n} + 1")
  set(picture ${WORK}/header_variant_${n}.ppm)
  file(WRITE ${WORK}/header_start_${n} "${start}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${WORK}/header_start_${n} ${CARD} OUTPUT_FILE ${picture})
  execute_process(COMMAND ${CLI} --data ${DATA} ${picture} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  file(REMOVE ${picture} ${WORK}/header_start_${n})
  if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "header start ${n}: exit ${rc}, ${err}${out}")
  endif()
endforeach()
message("all ${n} headers read as the card")
