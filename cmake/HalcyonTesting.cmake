# Test helpers shared by every component. Without HALCYON_BUILD_TESTS the test
# programs are still described, so that every folder configures alike, but
# they stay out of the default build and out of CTest.
if(HALCYON_BUILD_TESTS)
  find_package(GTest REQUIRED)
else()
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    add_library(GTest::gtest INTERFACE IMPORTED)
    add_library(GTest::gtest_main INTERFACE IMPORTED)
  endif()
endif()
find_package(Java 17 REQUIRED COMPONENTS Development Runtime)
# Only the JNI headers are needed; the headless JDK ships no AWT, which
# FindJNI would ask for.
get_filename_component(HALCYON_JDK_HOME ${Java_JAVAC_EXECUTABLE} REALPATH)
get_filename_component(HALCYON_JDK_HOME ${HALCYON_JDK_HOME} DIRECTORY)
get_filename_component(HALCYON_JDK_HOME ${HALCYON_JDK_HOME} DIRECTORY)
find_path(JNI_INCLUDE_DIR jni.h PATHS ${HALCYON_JDK_HOME}/include NO_DEFAULT_PATH REQUIRED)
add_library(jni::headers INTERFACE IMPORTED)
set_target_properties(jni::headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${JNI_INCLUDE_DIR};${JNI_INCLUDE_DIR}/linux")
include(UseJava)

# A test's time limit in seconds, unless it names its own: several times
# what the slowest takes under the sanitizers on a loaded two-core machine
# (85 s), so that a hang fails the test rather than stalling the run. The
# slow checks retrain models for many minutes; under an emulator every test
# runs several times slower.
set(HALCYON_TEST_TIMEOUT 300)
set(HALCYON_SLOW_TEST_TIMEOUT 7200)
set(HALCYON_EMULATOR_SLOWDOWN 4)
# What -Xcheck:jni prints when it finds a fault: a warning (a line of its own
# that starts "WARNING" or "Warning", as "WARNING: JNI local refs: 33, exceeds
# capacity: 32") or a fatal error.
set(HALCYON_JNI_CHECK_FAULT "WARNING in native method|(^|\n)(WARNING|Warning)|FATAL ERROR")

# Every test runs under the reaper, a host program that ends whatever the
# test started and left running, and names it. It ends the test and all it
# started when ctest goes too, however ctest ends. A cross build runs its tests
# through the emulator, but the reaper on the host: it takes the one its
# host build (HALCYON_HOST_DATA) made.
if(CMAKE_CROSSCOMPILING)
  set(HALCYON_TEST_REAPER "${HALCYON_HOST_DATA}/test_reaper")
elseif(HALCYON_BUILD_TESTS)
  add_executable(test_reaper ${CMAKE_CURRENT_LIST_DIR}/test_reaper.cpp)
  # It starts every test, so it is built without the sanitizers, which
  # would add a few tenths of a second to each.
  get_target_property(options test_reaper COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize")
  set_target_properties(test_reaper PROPERTIES COMPILE_OPTIONS "${options}" LINK_OPTIONS "")
  set(HALCYON_TEST_REAPER $<TARGET_FILE:test_reaper>)
endif()

# The tests the sanitizer build skips (labelled nosan) run in an optimised
# build without them; this target builds just those.
if(HALCYON_BUILD_TESTS)
  add_custom_target(nosan_tests)
endif()

# A test program built here needs the reaper built too.
function(halcyon_needs_reaper target)
  get_target_property(imported ${target} IMPORTED)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(TARGET test_reaper AND NOT imported AND NOT aliased)
    add_dependencies(${target} test_reaper)
  endif()
endfunction()

# Every test is registered here. It passes when COMMAND exits with EXIT (0 when
# not given) within TIMEOUT seconds (by default HALCYON_TEST_TIMEOUT, or
# HALCYON_SLOW_TEST_TIMEOUT for a test labelled slow) and its output matches
# EXPECT, and fails on output that matches REJECT or a sanitizer's report,
# and when it leaves a process running (cmake/RunTest.cmake judges). A COMMAND that starts with
# an executable target runs that target's file, through the emulator when
# cross-compiling. Empty arguments are kept. An argument that holds a list,
# and a regular expression, write a semicolon as $<SEMICOLON>.
# halcyon_add_test(NAME COMMAND cmd... [EXIT code] [TIMEOUT seconds]
#                  [EXPECT regex] [REJECT regex] [LABELS label...])
function(halcyon_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "" "EXIT;TIMEOUT;EXPECT;REJECT" "COMMAND;LABELS")
  if(NOT HALCYON_BUILD_TESTS)
    return()
  endif()
  if(NOT T_TIMEOUT AND "slow" IN_LIST T_LABELS)
    set(T_TIMEOUT ${HALCYON_SLOW_TEST_TIMEOUT})
  elseif(NOT T_TIMEOUT)
    set(T_TIMEOUT ${HALCYON_TEST_TIMEOUT})
  endif()
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${HALCYON_EMULATOR_SLOWDOWN}")
  endif()
  list(GET T_COMMAND 0 program)
  if(TARGET ${program})
    get_target_property(type ${program} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(REMOVE_AT T_COMMAND 0)
      list(PREPEND T_COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${program}>)
      halcyon_needs_reaper(${program})
    endif()
  endif()
  # add_test drops an empty list element, not an expression that gives nothing.
  set(command "")
  foreach(arg IN LISTS T_COMMAND)
    if(arg STREQUAL "")
      set(arg "$<1:>")
    endif()
    list(APPEND command "${arg}")
  endforeach()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} "-DREAPER=${HALCYON_TEST_REAPER}" "-DEXIT=${T_EXIT}" "-DTIMEOUT=${T_TIMEOUT}"
            "-DEXPECT=${T_EXPECT}" "-DREJECT=${T_REJECT}" -P ${PROJECT_SOURCE_DIR}/cmake/RunTest.cmake -- ${command})
  # The runner kills the command at its timeout; CTest's limit only stands
  # behind it.
  math(EXPR backstop "${T_TIMEOUT} + 60")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${backstop})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# halcyon_add_gtest(NAME SOURCES src... [LIBS lib...] [TIMEOUT seconds]
#                   [LABELS label...])
function(halcyon_add_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT HALCYON_BUILD_TESTS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    return()
  endif()
  halcyon_add_test(${name} COMMAND ${name} TIMEOUT "${T_TIMEOUT}" LABELS ${T_LABELS})
  if("nosan" IN_LIST T_LABELS)
    add_dependencies(nosan_tests ${name})
  endif()
endfunction()

# A test that fails when the shared library TARGET defines any dynamic symbol
# beyond the names of its version script MAP, or lacks one of them.
function(halcyon_add_exports_test name target map)
  if(NOT HALCYON_BUILD_TESTS)
    return()
  endif()
  halcyon_add_test(${name}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIB=$<TARGET_FILE:${target}> -DMAP=${map}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
endfunction()

# Tests that the walls between layers hold. CASES is a list of triples
# "layer header found": the header is included alone with the include path of
# the target PREFIX_layer and must be found (yes) or refused (no). The tests
# are named NAME_layer_sees_header.
# halcyon_add_wall_tests(PREFIX target-prefix NAME test-prefix CASES triple...)
function(halcyon_add_wall_tests)
  cmake_parse_arguments(W "" "PREFIX;NAME" "CASES" ${ARGN})
  if(NOT HALCYON_BUILD_TESTS)
    return()
  endif()
  list(LENGTH W_CASES n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET W_CASES ${i} layer)
    list(GET W_CASES ${j} header)
    list(GET W_CASES ${k} found)
    string(MAKE_C_IDENTIFIER ${header} id)
    set(test ${W_NAME}_${layer}_sees_${id})
    set(refused "")
    if(found STREQUAL "no")
      set(refused EXIT 1 EXPECT "${header}: No such file")
    endif()
    halcyon_add_test(${test}
      COMMAND sh -c "echo '#include \"${header}\"' | ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -x c++ -I$<JOIN:$<TARGET_PROPERTY:${W_PREFIX}_${layer},INCLUDE_DIRECTORIES>, -I> -"
      ${refused})
  endforeach()
endfunction()

# A test that runs a generator (its command in GENERATOR, then ARGS, then OUT)
# and fails unless the output matches the committed file COMMITTED byte for
# byte. SLOW ones are left out of the default run.
# halcyon_add_regeneration_test(NAME GENERATOR cmd... [ARGS arg...] OUT file
#                               COMMITTED file [SLOW])
function(halcyon_add_regeneration_test name)
  cmake_parse_arguments(T "SLOW" "OUT;COMMITTED" "GENERATOR;ARGS" ${ARGN})
  set(labels "")
  if(T_SLOW)
    set(labels slow)
  endif()
  # The script takes the two lists whole.
  list(JOIN T_GENERATOR "$<SEMICOLON>" generator)
  list(JOIN T_ARGS "$<SEMICOLON>" args)
  halcyon_add_test(${name}
    COMMAND ${CMAKE_COMMAND} "-DGENERATOR=${generator}" "-DARGS=${args}" -DOUT=${T_OUT}
            -DCOMMITTED=${T_COMMITTED} -P ${PROJECT_SOURCE_DIR}/cmake/CompareGenerated.cmake
    LABELS ${labels})
endfunction()

# Runs a Java program through the real JVM with JNI checks, against native
# libraries found in LIBDIRS; it passes when the program exits 0 and its
# output matches EXPECT. -Xcheck:jni only warns: any of its warnings (a line
# that starts with one) is a fault of the bridge and fails the test. The jar
# is described without the tests too, out of the default build, for
# scripts/java-demo.sh.
# halcyon_add_java_test(NAME SOURCES file.java... MAIN class LIBDIRS dir...
#                       [DEPENDS target...] [ARGS arg...] [EXPECT regex]
#                       [TIMEOUT seconds])
function(halcyon_add_java_test name)
  cmake_parse_arguments(T "" "MAIN;EXPECT;TIMEOUT" "SOURCES;LIBDIRS;DEPENDS;ARGS" ${ARGN})
  add_jar(${name}_jar SOURCES ${T_SOURCES} OUTPUT_NAME ${name})
  if(T_DEPENDS)
    add_dependencies(${name}_jar ${T_DEPENDS})
  endif()
  if(NOT HALCYON_BUILD_TESTS)
    set_target_properties(${name}_jar PROPERTIES EXCLUDE_FROM_ALL TRUE)
    return()
  endif()
  list(JOIN T_LIBDIRS ":" libpath)
  set(env "LD_LIBRARY_PATH=${libpath}")
  if(HALCYON_SANITIZE)
    # The JVM is not built with the sanitizer: preload its runtime and let the
    # JVM keep its own SIGSEGV handling.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE asan OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND env "LD_PRELOAD=${asan}"
         "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0")
  endif()
  # The JVM alone gets the environment, not the runner that judges it.
  halcyon_add_test(${name}
    COMMAND ${CMAKE_COMMAND} -E env ${env}
            ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=${libpath}
            -cp ${CMAKE_CURRENT_BINARY_DIR}/${name}.jar ${T_MAIN} ${T_ARGS}
    EXPECT "${T_EXPECT}" REJECT "${HALCYON_JNI_CHECK_FAULT}" TIMEOUT "${T_TIMEOUT}"
    LABELS java)
endfunction()
