# Installs the build tree BUILD into a fresh prefix under WORK and builds the
# C caller of consumer/ against it twice, once through find_package and once
# through pkg-config, with gcc -std=c99 -Wall -Werror and one include
# directory, then runs each on INK, CARD and the installed classifier file.
# Run with -DBUILD=... -DWORK=... -DSOURCE=... -DINK=... -DCARD=... [-DFLAGS=...]
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\nfailed (${rc}):\n${out}\n${err}")
  endif()
  # What a step said on its error stream is shown, so that the test's runner
  # sees any sanitizer report in it.
  if(NOT err STREQUAL "")
    message("${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
set(data ${prefix}/share/halcyon/ClassifierCard.dat)
foreach(file include/inkrec/qhwr_api.h include/krd/krd_api.h bin/inkrec-cli bin/krd-cli
             share/halcyon/english.qdf share/halcyon/french.qdf share/halcyon/ClassifierCard.dat)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the package lacks ${file}")
  endif()
endforeach()
# The bridge finds its engine beside it, without LD_LIBRARY_PATH.
run(readelf -d ${prefix}/lib/libKRDjni.so)
if(NOT run_output MATCHES "RUNPATH[^\n]*\\$ORIGIN")
  message(FATAL_ERROR "libKRDjni.so has no RUNPATH $ORIGIN:\n${run_output}")
endif()

separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(cflags -std=c99 -Wall -Wextra -pedantic -Werror ${flags})

# find_package
list(JOIN cflags " " cflags_string)
run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/cmake -DCMAKE_C_COMPILER=gcc -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_C_FLAGS=${cflags_string}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK}/cmake)
run(${WORK}/cmake/consumer ${INK} ${CARD} ${data})
message(STATUS "find_package:\n${run_output}")

# pkg-config
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --cflags inkrec KRD)
separate_arguments(pc_cflags UNIX_COMMAND "${run_output}")
list(LENGTH pc_cflags n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "pkg-config gives more than one include directory: ${pc_cflags}")
endif()
run(pkg-config --libs inkrec KRD)
separate_arguments(pc_libs UNIX_COMMAND "${run_output}")
run(gcc ${cflags} ${pc_cflags} ${SOURCE}/consumer.c -o ${WORK}/consumer-pc ${pc_libs}
    -Wl,-rpath,${prefix}/${LIBDIR})
run(${WORK}/consumer-pc ${INK} ${CARD} ${data})
message(STATUS "pkg-config:\n${run_output}")
