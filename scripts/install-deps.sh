#!/bin/sh
# Installs what the build and the tests need on a fresh Debian machine. Only
# what is missing is installed: once everything is there, a run asks no
# package manager anything and needs no network.
set -e
USAGE="usage: scripts/install-deps.sh"
. "$(dirname "$0")/lib/command-line.sh"
no_arguments "$@"
if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
PACKAGES="
    cmake make g++ pkg-config
    clang libclang-rt-dev clang-format
    wamerican wbritish wfrench hunspell-ko
    python3-jieba
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    openjdk-17-jdk-headless
    android-liblog-dev android-libcutils-dev
    libasound2-dev
    libfreetype-dev fonts-dejavu-core fonts-wqy-microhei fonts-liberation2 fonts-freefont-ttf
    fonts-arphic-uming fonts-wqy-zenhei fonts-lxgw-wenkai fonts-cns11643-kai
    fonts-inter fonts-cantarell fonts-league-spartan fonts-sil-charis fonts-crosextra-caladea
    fonts-beteckna fonts-manrope fonts-sora fonts-paratype fonts-oxygen fonts-vollkorn
    fonts-linuxlibertine fonts-ebgaramond fonts-cabin fonts-routed-gothic fonts-quicksand
    fonts-adf-universalis fonts-stix
    fonts-ecolier-court fonts-dancingscript fonts-kristi fonts-sil-andika fonts-dejavu-extra
    fonts-lobstertwo fonts-kaushanscript
    fonts-sil-gentiumplus fonts-cmu
    fonts-ipaexfont-mincho fonts-cwtex-ming fonts-morisawa-bizud-mincho
    libjpeg-dev"
# The file layer's tests make small file systems of each kind on loop devices.
PACKAGES="$PACKAGES
    e2fsprogs xfsprogs btrfs-progs"
# Fonts for the benchmarks alone (tools/cardtrain/heldout_families.txt and
# the card benchmark's own): the card trainers never read them (the stroke
# corpus reads one face of fonts-urw-base35, the cursive Z003, and two of
# fonts-noto-core for its Cyrillic hands). And fontconfig,
# through which the card benchmark finds the held-out families.
PACKAGES="$PACKAGES
    fonts-urw-base35 fonts-lato fonts-open-sans fonts-noto-core fonts-noto-cjk
    fonts-roboto-unhinted fonts-arphic-ukai
    fonts-adf-verana fonts-play fonts-averia-serif-gwf fonts-adf-tribun fonts-adf-switzera fonts-comfortaa
    fonts-goudybookletter fonts-vlgothic fonts-unfonts-core
    libfontconfig-dev"
# npm fetches the stroke and conversion data the template model is built
# from, for the steps that read it (scripts/fetch-stroke-data.sh). A machine
# whose Node.js comes with its own npm must not get Debian's npm beside it.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES="$PACKAGES nodejs npm"
fi

# One question to dpkg: which of them are installed for this machine.
missing=$(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Status}\n' $PACKAGES 2>/dev/null |
  awk -v arch="$(dpkg --print-architecture)" -v wanted="$PACKAGES" '
    ($2 == arch || $2 == "all") && $3 == "installed" { have[$1] = 1 }
    END { n = split(wanted, w); for (i = 1; i <= n; i++) if (!(w[i] in have)) printf " %s", w[i] }')
if [ -z "$missing" ]; then
  # shellcheck disable=SC2086
  set -- $PACKAGES
  echo "install-deps.sh: all $# packages are installed; nothing to install"
  exit 0
fi
echo "install-deps.sh: installing$missing"
# Another apt or dpkg at work (the system's own upgrade on a fresh machine)
# holds dpkg's lock: wait for it a while rather than fail at once.
lock="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086
$SUDO apt-get $lock update -q
# shellcheck disable=SC2086
$SUDO apt-get $lock install -y -q --no-install-recommends $missing
