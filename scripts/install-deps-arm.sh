#!/bin/sh
# Installs what the 32-bit ARM cross build and its tests under qemu need, on
# top of scripts/install-deps.sh: Debian's cross compiler, qemu's user-mode
# emulator and the armhf builds of the libraries the components link.
set -e
if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx armhf; then
  $SUDO dpkg --add-architecture armhf
  $SUDO apt-get update -q
fi
$SUDO apt-get install -y -q --no-install-recommends \
    g++-arm-linux-gnueabihf qemu-user libc6:armhf libstdc++6:armhf \
    libgtest-dev:armhf \
    android-liblog-dev:armhf android-libcutils-dev:armhf \
    libasound2-dev:armhf libfreetype-dev:armhf libjpeg-dev:armhf
