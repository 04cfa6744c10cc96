# A cross build cannot run the tools that write the model data and the drawn
# samples, so it takes what a build for the host machine (HALCYON_HOST_DATA)
# wrote at the same place in its tree.
if(CMAKE_CROSSCOMPILING)
  set(HALCYON_HOST_DATA "" CACHE PATH "a host build of this tree, whose tools wrote the data")
  if(NOT IS_DIRECTORY "${HALCYON_HOST_DATA}")
    message(FATAL_ERROR "A cross build reads the data a host build wrote: set HALCYON_HOST_DATA to one")
  endif()
endif()

# halcyon_from_host_build(OUTPUT): the rule that copies OUTPUT from the host build.
function(halcyon_from_host_build output)
  file(RELATIVE_PATH name ${CMAKE_BINARY_DIR} ${output})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${HALCYON_HOST_DATA}/${name} ${output}
    DEPENDS ${HALCYON_HOST_DATA}/${name}
    COMMENT "Taking ${name} from the host build")
endfunction()
