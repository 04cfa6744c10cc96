# Installs the build tree BUILD into a fresh prefix under WORK and builds the
# C caller of consumer/ against it twice, once through find_package and once
# through pkg-config, with gcc -std=c99 -Wall -Werror and one include
# directory, then runs each on INK, CARD and the installed classifier file.
# The installed reference must read where it lies and list every installed
# file, and pkg-config must name the prefix's folders as plain paths, and
# the data folder only where it holds the data.
# A tree built without its tools installs no data: DATA, a classifier file
# from elsewhere, then stands in, and the package must carry no data folder.
# Then a Java caller is compiled against the installed jar and run on the
# installed libraries (with ASAN_RUNTIME preloaded into the JVM when set).
# Run with -DBUILD=... -DWORK=... -DSOURCE=... -DLIBDIR=... -DINK=... -DCARD=...
#          [-DJAVAC=...] [-DJAVA=...] [-DFLAGS=...] [-DDATA=ClassifierCard.dat]
#          [-DASAN_RUNTIME=libasan.so]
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
set(files include/inkrec/qhwr_api.h include/krd/krd_api.h bin/inkrec-cli bin/krd-cli bin/velkard
          lib/hw/audio.usb.halcyon7.so lib/libtinyalsa.so
          share/doc/halcyon/interfaces.md share/doc/halcyon/card-results.md share/doc/halcyon/limits.md
          share/doc/halcyon/programs.md share/doc/halcyon/java.md share/java/halcyon.jar
          ${LIBDIR}/cmake/halcyon/halcyonConfig.cmake ${LIBDIR}/cmake/halcyon/halcyonTargets.cmake
          ${LIBDIR}/pkgconfig/inkrec.pc ${LIBDIR}/pkgconfig/KRD.pc ${LIBDIR}/pkgconfig/KRDjni.pc)
if(DATA)
  set(data ${DATA})
  set(cli_data --data ${DATA})
  if(EXISTS ${prefix}/share/halcyon)
    message(FATAL_ERROR "a package built without its tools installs a data folder")
  endif()
else()
  set(data ${prefix}/share/halcyon/ClassifierCard.dat)
  set(cli_data "")
  list(APPEND files share/halcyon/english.qdf share/halcyon/french.qdf share/halcyon/ClassifierCard.dat)
endif()
foreach(file ${files})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the package lacks ${file}")
  endif()
endforeach()
# The reference reads where it is installed, and lists what is.
include(${CMAKE_CURRENT_LIST_DIR}/InstalledReference.cmake)
check_installed_reference(${prefix} ${LIBDIR} "${DATA}")
check_installed_files(${prefix} ${LIBDIR})
# Every installed program and library finds the package's libraries from
# where it lies first, and Debian's Android folder once, after them; the
# bridge so finds libKRD.so beside it without LD_LIBRARY_PATH.
foreach(file lib/libinkrec.so lib/libKRD.so lib/libKRDjni.so lib/hw/audio.usb.halcyon7.so
             bin/inkrec-cli bin/krd-cli bin/velkard)
  run(readelf -d ${prefix}/${file})
  string(REGEX MATCH "RUNPATH[^\n]*\\[([^]\n]*)\\]" found "${run_output}")
  set(runpath "${CMAKE_MATCH_1}")
  string(REPLACE ":" ";" android "${runpath}")
  list(FILTER android INCLUDE REGEX "/android$")
  list(LENGTH android android)
  if(NOT android EQUAL 1 OR (NOT file STREQUAL "bin/velkard" AND NOT runpath MATCHES "^\\$ORIGIN"))
    message(FATAL_ERROR "${file}: RUNPATH [${runpath}], not $ORIGIN first and the Android folder once")
  endif()
endforeach()
# Each program carries its own engine alone, and inkrec-cli needs no
# library but the system's (not liblog); krd-cli finds liblog by its RUNPATH.
foreach(program inkrec-cli krd-cli)
  run(nm ${prefix}/bin/${program})
  set(symbols_${program} "${run_output}")
  run(readelf -d ${prefix}/bin/${program})
  set(needed_${program} "${run_output}")
endforeach()
if(NOT symbols_inkrec-cli MATCHES " T QHWRCreate\n" OR symbols_inkrec-cli MATCHES " T RecognizeOneImage\n"
   OR NOT symbols_krd-cli MATCHES " T RecognizeOneImage\n" OR symbols_krd-cli MATCHES " T QHWRCreate\n")
  message(FATAL_ERROR "inkrec-cli and krd-cli do not each carry their own engine alone")
endif()
if(needed_inkrec-cli MATCHES "liblog|libinkrec|libKRD" OR needed_krd-cli MATCHES "libinkrec|libKRD")
  message(FATAL_ERROR "inkrec-cli needs:\n${needed_inkrec-cli}\nkrd-cli needs:\n${needed_krd-cli}")
endif()
# inkrec-cli's hint for a language asked without its class flag points to
# the installed reference.
execute_process(COMMAND ${prefix}/bin/inkrec-cli --lang 38 ${INK} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
message("${err}")
string(REGEX MATCH "share/doc/halcyon/[a-z-]+\\.md" named "${err}")
if(NOT rc EQUAL 1 OR NOT named OR NOT EXISTS ${prefix}/${named})
  message(FATAL_ERROR "the installed inkrec-cli --lang 38 exited ${rc} and names no installed page:\n${err}")
endif()
# The installed krd-cli finds the installed classifier file by itself (and
# is given DATA in a package without it).
run(${prefix}/bin/krd-cli ${cli_data} ${CARD})
if(NOT run_output MATCHES "^\\{\"result\": 1, ")
  message(FATAL_ERROR "the installed krd-cli did not read the card:\n${run_output}")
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
# A reading that fails says what it is: an ink that reads nothing (one
# stroke of 600 points) no candidate, a classifier file that cannot be read
# its reason, and a picture of another kind what it is not.
set(long "")
foreach(i RANGE 599)
  string(APPEND long "${i},${i} ")
endforeach()
file(WRITE ${WORK}/long.ink "${long}\n")
file(WRITE ${WORK}/small.ppm "P6 2 2 255\n............")
foreach(case "long.ink;${CARD};${WORK}/none.dat;ink: result 0x10000001, no candidate\n;cannot read ${WORK}/none.dat: No such file or directory\n"
             "${INK};${WORK}/small.ppm;${data};ink: result 0x00000000, ;${WORK}/small.ppm: not a binary PPM [(]P6[)] of 1600 x 1200 with maximum 255\n")
  list(POP_FRONT case ink card card_data stdout stderr)
  execute_process(COMMAND ${WORK}/cmake/consumer ${ink} ${card} ${card_data} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT out MATCHES "^${stdout}" OR out MATCHES "card:" OR NOT err MATCHES "^${stderr}$")
    message(FATAL_ERROR "consumer ${ink} ${card} ${card_data} exited ${rc} and printed\n${out}\nand on standard error\n${err}")
  endif()
endforeach()

# pkg-config, with the run path the reference shows: the library folder
# pkg-config names, which is the prefix's own, written plainly.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --cflags inkrec KRD)
separate_arguments(pc_cflags UNIX_COMMAND "${run_output}")
list(LENGTH pc_cflags n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "pkg-config gives more than one include directory: ${pc_cflags}")
endif()
run(pkg-config --libs inkrec KRD)
separate_arguments(pc_libs UNIX_COMMAND "${run_output}")
foreach(pc inkrec KRD KRDjni)
  run(pkg-config --variable=libdir ${pc})
  string(STRIP "${run_output}" libdir)
  if(NOT libdir STREQUAL "${prefix}/${LIBDIR}")
    message(FATAL_ERROR "pkg-config --variable=libdir ${pc}: ${libdir}, not ${prefix}/${LIBDIR}")
  endif()
endforeach()
# KRD.pc names the classifier file's folder where the package holds the
# file, and no folder in a package without data.
run(pkg-config --variable=datadir KRD)
string(STRIP "${run_output}" datadir)
run(pkg-config --print-variables KRD)
string(REGEX MATCH "(^|\n)datadir\n" named "${run_output}")
if(DATA AND named)
  message(FATAL_ERROR "KRD.pc of a package without data names a data folder: ${datadir}")
elseif(NOT DATA AND NOT EXISTS "${datadir}/ClassifierCard.dat")
  message(FATAL_ERROR "KRD.pc names the data folder \"${datadir}\", which holds no ClassifierCard.dat")
endif()
foreach(path ${pc_cflags} ${pc_libs})
  if(path MATCHES "//|/\\.\\.?(/|$)")
    message(FATAL_ERROR "pkg-config gives a path that is not plain: ${path}")
  endif()
endforeach()
run(gcc ${cflags} ${pc_cflags} ${SOURCE}/consumer.c -o ${WORK}/consumer-pc ${pc_libs} -Wl,-rpath,${libdir})
run(readelf -d ${WORK}/consumer-pc)
string(REGEX MATCH "RUNPATH[^\n]*\\[([^]\n]*)\\]" found "${run_output}")
if(NOT CMAKE_MATCH_1 STREQUAL libdir)
  message(FATAL_ERROR "consumer-pc: RUNPATH [${CMAKE_MATCH_1}], not ${libdir}")
endif()
run(${WORK}/consumer-pc ${INK} ${CARD} ${data})
message(STATUS "pkg-config:\n${run_output}")

# Java: the installed jar is all a caller compiles against, and the JVM finds
# the libraries in the prefix alone.
set(jar ${prefix}/share/java/halcyon.jar)
# Without names given, the JDK on the PATH.
if(NOT JAVAC)
  find_program(JAVAC javac REQUIRED)
endif()
if(NOT JAVA)
  find_program(JAVA java REQUIRED)
endif()
run(${JAVAC} -d ${WORK}/java -cp ${jar} ${SOURCE}/Consumer.java)
set(java_env "")
if(ASAN_RUNTIME)
  set(java_env LD_PRELOAD=${ASAN_RUNTIME}
      ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0)
endif()
run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${java_env}
    ${JAVA} -Xcheck:jni -Djava.library.path=${prefix}/${LIBDIR} -cp ${jar}:${WORK}/java Consumer)
if(run_output MATCHES "(^|\n)(WARNING|Warning)|FATAL ERROR")
  message(FATAL_ERROR "the JVM's JNI checks found a fault:\n${run_output}")
endif()
message(STATUS "Java:\n${run_output}")
