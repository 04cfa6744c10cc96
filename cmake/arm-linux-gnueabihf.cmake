# The device's own architecture, 32-bit ARM with hardware floating point,
# through Debian's cross compiler and its armhf multiarch libraries:
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake \
#         -DHALCYON_HOST_DATA=build-host
# Programs built here run under qemu-arm, the tests through CTest included.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

# Headers and libraries come from the target's multiarch folders; programs
# (the JDK, nm) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The armhf C and C++ runtimes are installed through multiarch, so qemu-arm
# finds the loader and every library where an armhf system has them. (Its
# -L /usr/arm-linux-gnueabihf would mix in the cross compiler's copies, under
# which threads crash.)
find_program(HALCYON_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${HALCYON_QEMU_ARM})
