#!/bin/sh
# Installs what the 32-bit ARM cross build and its tests under qemu need, on
# top of scripts/install-deps.sh: Debian's cross compiler, qemu's user-mode
# emulator and the armhf builds of the libraries the components link. Only
# what is missing is installed: once everything is there, a run asks no
# package manager anything and needs no network.
#
# An armhf library must be at the same version as the host's copy of it
# (multiarch), so apt upgrades the host's copies that are older than the
# archive's (libc6, zlib1g, libssl3, ...) and the host packages tied to them.
set -e
USAGE="usage: scripts/install-deps-arm.sh"
. "$(dirname "$0")/lib/command-line.sh"
no_arguments "$@"
if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
PACKAGES="
    g++-arm-linux-gnueabihf qemu-user libc6:armhf libstdc++6:armhf
    libgtest-dev:armhf
    android-liblog-dev:armhf android-libcutils-dev:armhf
    libasound2-dev:armhf libfreetype-dev:armhf libjpeg-dev:armhf"

# One question to dpkg: which of them are installed, a name without an
# architecture for this machine's.
missing=$(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Status}\n' $PACKAGES 2>/dev/null |
  awk -v arch="$(dpkg --print-architecture)" -v wanted="$PACKAGES" '
    $3 == "installed" { have[$1 ":" $2] = 1 }
    END {
      n = split(wanted, w)
      for (i = 1; i <= n; i++) {
        if (w[i] ~ /:/) ok = (w[i] in have)
        else ok = ((w[i] ":" arch) in have) || ((w[i] ":all") in have)
        if (!ok) printf " %s", w[i]
      }
    }')
if [ -z "$missing" ]; then
  # shellcheck disable=SC2086
  set -- $PACKAGES
  echo "install-deps-arm.sh: all $# packages are installed; nothing to install"
  exit 0
fi
echo "install-deps-arm.sh: installing$missing"
if ! dpkg --print-foreign-architectures | grep -qx armhf; then
  $SUDO dpkg --add-architecture armhf
fi
# Another apt or dpkg at work (the system's own upgrade on a fresh machine)
# holds dpkg's lock: wait for it a while rather than fail at once.
lock="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086
$SUDO apt-get $lock update -q
# shellcheck disable=SC2086
$SUDO apt-get $lock install -y -q --no-install-recommends $missing
