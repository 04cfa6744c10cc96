# Runs a program and judges its two streams apart: it must exit with EXIT,
# print standard output matching STDOUT and standard error matching STDERR.
# COMMAND is the program and its arguments as a list.
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("standard output:\n${out}standard error:\n${err}")
if(NOT rc EQUAL EXIT)
  message(FATAL_ERROR "exited with ${rc}, not ${EXIT}")
endif()
if(NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "standard output does not match \"${STDOUT}\"")
endif()
if(NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "standard error does not match \"${STDERR}\"")
endif()
