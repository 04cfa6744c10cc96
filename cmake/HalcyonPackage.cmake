# The installable package: the three libraries with their C headers (one
# include directory: <inkrec/qhwr_api.h>, <krd/krd_api.h>) and the jar of
# their Java classes, the two command-line programs, the classifier file and the word dictionaries, a CMake
# package (halcyon::inkrec, halcyon::KRD, halcyon::KRDjni) and a pkg-config
# file per library.
include(CMakePackageConfigHelpers)

set(HALCYON_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/halcyon)
set(HALCYON_DATA_DIR ${CMAKE_INSTALL_DATADIR}/halcyon)
# Installed programs and libraries find the package's libraries beside them
# and Debian's Android log and cutils where Debian puts them.
set(HALCYON_ANDROID_LIBDIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android)

set(libraries inkrec_shared KRD_shared KRDjni)
foreach(lib ${libraries})
  set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN;${HALCYON_ANDROID_LIBDIR}")
endforeach()
install(TARGETS inkrec_shared EXPORT halcyonTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/inkrec)
install(TARGETS KRD_shared EXPORT halcyonTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/krd)
install(TARGETS KRDjni EXPORT halcyonTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT halcyonTargets NAMESPACE halcyon:: DESTINATION ${HALCYON_CMAKE_DIR})

foreach(program inkrec-cli krd-cli)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES
      INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR};${HALCYON_ANDROID_LIBDIR}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The daemon and the audio module install themselves; they too find Debian's
# Android libraries, and the module its tinyalsa one level up.
if(TARGET velkard)
  set_target_properties(velkard PROPERTIES INSTALL_RPATH "${HALCYON_ANDROID_LIBDIR}")
endif()
if(TARGET audio_usb_halcyon7)
  set_target_properties(audio_usb_halcyon7 PROPERTIES INSTALL_RPATH "$ORIGIN/..;${HALCYON_ANDROID_LIBDIR}")
endif()
# The two Java classes of the bridges, compiled, for a Java caller to build
# and run against (share/java, where Debian keeps its jars).
add_jar(halcyon_java SOURCES ${PROJECT_SOURCE_DIR}/inkrec/java/com/quorin/lexamor/qhwr/b2c/kor/QHWR.java
  ${PROJECT_SOURCE_DIR}/cardocr_jni/java/com/tql/vcx/Native.java OUTPUT_NAME halcyon)
install_jar(halcyon_java DESTINATION ${CMAKE_INSTALL_DATADIR}/java)

# The tools write the data: a build without them installs none.
set(HALCYON_DATA_INSTALLED FALSE)
if(HALCYON_BUILD_TOOLS AND CARDDATA_FILE AND QDF_ENGLISH AND QDF_FRENCH)
  install(FILES ${CARDDATA_FILE} ${QDF_ENGLISH} ${QDF_FRENCH} DESTINATION ${HALCYON_DATA_DIR})
  set(HALCYON_DATA_INSTALLED TRUE)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/halcyonConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/halcyonConfig.cmake INSTALL_DESTINATION ${HALCYON_CMAKE_DIR}
  PATH_VARS HALCYON_DATA_DIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/halcyonConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/halcyonConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/halcyonConfigVersion.cmake
  DESTINATION ${HALCYON_CMAKE_DIR})

# pkg-config files that name the prefix they are installed into, as a clean
# absolute path, so that a run path taken from --variable=libdir is one too.
# `cmake --install --prefix` may choose another prefix than the configured
# one: the prefix is filled in at install time, the rest now.
set(HALCYON_PC_PREFIX "@HALCYON_PC_PREFIX@")
# KRD.pc names the folder of the classifier file only where it is installed.
set(KRD_PC_DATADIR "")
set(KRD_PC_DATA_NOTE "")
if(HALCYON_DATA_INSTALLED)
  set(KRD_PC_DATADIR "datadir=\${prefix}/${HALCYON_DATA_DIR}\n")
  set(KRD_PC_DATA_NOTE "; the classifier file is \${datadir}/ClassifierCard.dat")
endif()
foreach(pc inkrec KRD KRDjni)
  set(template ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${pc}.pc.in)
  set(written ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${pc}.pc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/pkgconfig/${pc}.pc.in ${template} @ONLY)
  install(CODE "get_filename_component(HALCYON_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    configure_file(\"${template}\" \"${written}\" @ONLY)")
  install(FILES ${written} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# Installs into a scratch prefix and builds a C caller against it.
if(HALCYON_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING AND TARGET cardsample_file)
  set(flags "")
  if(HALCYON_SANITIZE)
    # The installed libraries carry the sanitizers; their caller links them first.
    set(flags "-fsanitize=address,undefined")
  endif()
  # The Java caller runs in the JVM, which is not built with the sanitizers:
  # their runtime is preloaded for it, as for the Java tests.
  set(asan "")
  if(HALCYON_SANITIZE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE asan OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  halcyon_add_test(package_consumer
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/package_consumer
            -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/consumer -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
            -DINK=${PROJECT_SOURCE_DIR}/samples/ink/digit_7.ink -DCARD=${CARDSAMPLE_FILE} "-DFLAGS=${flags}"
            -DJAVAC=${Java_JAVAC_EXECUTABLE} -DJAVA=${Java_JAVA_EXECUTABLE} "-DASAN_RUNTIME=${asan}"
            -P ${CMAKE_CURRENT_LIST_DIR}/InstallConsumerTest.cmake
    EXPECT "find_package:\nink: result 0x00000000, [0-9]+ candidates: 7[^\n]*\ncard: result 1, [1-9][0-9]* lines.*pkg-config:\nink: result 0x00000000, [0-9]+ candidates: 7[^\n]*\ncard: result 1, [1-9].*Java:\nQHWR ver3.31.2495, edges 0")
  # The install writes the whole build tree's package: nothing else may install meanwhile.
  set_tests_properties(package_consumer PROPERTIES RUN_SERIAL TRUE)
endif()
